using System;

namespace QVServers.Entity {
    public class NewsInfo : BInfo {
        public int f_index { get; set;}
        public int id { get; set;}
        public string title { get; set;}
        public int number { get; set;}
        public int hot { get; set;}
        public int recommend { get; set;}
        public int status { get; set;}
        public string body { get; set;}
        public string image { get; set;}
        public DateTime added { get; set;}
        public int hits { get; set;}
        public string code { get; set;}

        protected override void SetProperty() {
            if (this.PProperty != null) return;
            base.SetProperty();
            this.PProperty.Add("f_index", this.f_index);
            this.PProperty.Add("id", this.id);
            this.PProperty.Add("title", this.title);
            this.PProperty.Add("number", this.number);
            this.PProperty.Add("hot", this.hot);
            this.PProperty.Add("recommend", this.recommend);
            this.PProperty.Add("status", this.status);
            this.PProperty.Add("body", this.body);
            this.PProperty.Add("image", this.image);
            this.PProperty.Add("added", this.added);
            this.PProperty.Add("hits", this.hits);
            this.PProperty.Add("code", this.code);
        }
    }

}

