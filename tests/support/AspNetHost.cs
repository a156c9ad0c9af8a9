// Runs requests through ASP.NET's own hosting in a site folder: one request
// per line on standard input ("GET /path?query" or "POST /path body"),
// answered with the status line, then the body, then a line "--end--". The
// cookies a reply sets go with the requests after it, as in a browser.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using System.Web;
using System.Web.Hosting;

public class AspNetHost : MarshalByRefObject {
    class Request : SimpleWorkerRequest {
        readonly string verb;
        readonly string page;
        readonly byte[] body;
        readonly Dictionary<string, string> cookies;
        public int Status = 200;
        public string Location = string.Empty;

        public Request(string page, string query, TextWriter output, string verb, string body,
                       Dictionary<string, string> cookies)
            : base(page, query, output) {
            this.cookies = cookies;
            this.verb = verb;
            this.page = page;
            this.body = Encoding.UTF8.GetBytes(body ?? string.Empty);
        }

        public override string GetHttpVerbName() { return verb; }
        public override string GetUriPath() { return "/" + page; }
        public override string GetFilePath() { return "/" + page; }
        public override string GetPathInfo() { return string.Empty; }
        public override string GetFilePathTranslated() {
            return Path.Combine(HttpRuntime.AppDomainAppPath, page.Replace('/', Path.DirectorySeparatorChar));
        }
        public override void SendStatus(int statusCode, string statusDescription) { Status = statusCode; }
        public override void SendKnownResponseHeader(int index, string value) {
            if (index == HttpWorkerRequest.HeaderLocation)
                Location = value;
            if (index == HttpWorkerRequest.HeaderSetCookie)
                Keep(value);
        }
        public override void SendUnknownResponseHeader(string name, string value) {
            if (string.Equals(name, "Set-Cookie", StringComparison.OrdinalIgnoreCase))
                Keep(value);
        }
        void Keep(string setCookie) {
            string pair = setCookie.Split(';')[0];
            int equals = pair.IndexOf('=');
            if (equals > 0)
                cookies[pair.Substring(0, equals).Trim()] = pair.Substring(equals + 1).Trim();
        }
        public override byte[] GetPreloadedEntityBody() { return body; }
        public override string GetKnownRequestHeader(int index) {
            if (index == HttpWorkerRequest.HeaderContentType && verb == "POST")
                return "application/x-www-form-urlencoded";
            if (index == HttpWorkerRequest.HeaderContentLength)
                return body.Length.ToString();
            if (index == HttpWorkerRequest.HeaderCookie && cookies.Count > 0) {
                var pairs = new List<string>();
                foreach (var cookie in cookies)
                    pairs.Add(cookie.Key + "=" + cookie.Value);
                return string.Join("; ", pairs.ToArray());
            }
            return base.GetKnownRequestHeader(index);
        }
    }

    readonly Dictionary<string, string> cookies = new Dictionary<string, string>();

    public string Process(string verb, string path, string query, string body) {
        var output = new StringWriter();
        var request = new Request(path.TrimStart('/'), query, output, verb, body, cookies);
        HttpRuntime.ProcessRequest(request);
        return request.Status + " " + request.Location + "\n" + output;
    }

    public static int Main(string[] args) {
        var host = (AspNetHost)ApplicationHost.CreateApplicationHost(typeof(AspNetHost), "/", args[0]);
        string line;
        while ((line = Console.ReadLine()) != null) {
            string[] parts = line.Split(new[] { ' ' }, 3);
            string target = parts[1];
            int mark = target.IndexOf('?');
            string path = mark < 0 ? target : target.Substring(0, mark);
            string query = mark < 0 ? string.Empty : target.Substring(mark + 1);
            Console.WriteLine(host.Process(parts[0], path, query, parts.Length > 2 ? parts[2] : string.Empty));
            Console.WriteLine("--end--");
        }
        return 0;
    }
}
