// A stand-in of the page side of the site framework: the page base classes,
// the value stores and the event base that generated pages and their markup
// name. Compiled with Framework.cs and System.Web.dll.
using System;
using System.Collections.Generic;
using System.Text;

namespace QVServers {
    public partial class BInfo {
        public Dictionary<string, object> GetProperty() {
            SetProperty();
            return PProperty;
        }

        public object GetPageValue(string name) {
            object value;
            return GetProperty().TryGetValue(name, out value) ? value : null;
        }
    }
}

namespace QVServers.Pages {
    public class BPage {
        public static readonly DateTime PSQLMinTime = new DateTime(1753, 1, 1);

        readonly Dictionary<string, object> pageValues = new Dictionary<string, object>();
        readonly Dictionary<string, object> sysValues = new Dictionary<string, object>();
        public readonly StringBuilder Output = new StringBuilder();

        public int _ID { get; set; }
        public string RPath { get { return "/"; } }
        public string Request_UserHostAddress { get { return "127.0.0.1"; } }
        public DateTime DateTime_Now { get { return DateTime.Now; } }
        public bool Failed { get; private set; }

        protected virtual void OnInit(EventArgs e) {}

        public T GetValue<T>(string key, T value, bool required = false) { return value; }
        public T PostValue<T>(string key, T value, bool required = false) { return value; }
        public T SessionValue<T>(string key, T value, bool required = false) { return value; }
        public T CookiesValue<T>(string key, T value, bool required = false) { return value; }

        public void SetPageValue(string name, object value) { pageValues[name] = value; }
        public object GetPageValue(string name) {
            object value;
            return pageValues.TryGetValue(name, out value) ? value : null;
        }
        public void AddSysValue(string name, object value) { sysValues[name] = value; }
        public object GetSysValue(string name) {
            object value;
            return sysValues.TryGetValue(name, out value) ? value : null;
        }

        public void SetDataSourceName(string name) {}
        public void PageCount(string table, int id) {}
        public void WriteError() { Failed = true; }
        public void WriteError(string text) { Failed = true; }

        public string GetImagePath(string path) { return path; }
        public string GetBodyScript() { return string.Empty; }
        public string GetHeadScript() { return string.Empty; }
        public string Attr(string name, object value) { return name + "=" + value; }
        public bool SetControl(string name, object value, params object[] attributes) { return true; }
        public string GetControlAttr(string name, object value) { return string.Empty; }
        public string GetControlText(string name, object value) { return name; }
        public void Write(object value) { Output.Append(value); }
    }

    public class SYSBLL {
        protected BPage Page;
        protected QVServers.BInfo Item;
        protected readonly Dictionary<string, object> Properties = new Dictionary<string, object>();

        public bool IsEndScript { get; protected set; }
        public void AddPage(BPage page) { Page = page; }
        public void AddTemplagePage(BPage page) { Page = page; }
        public void SetItemPageValue(QVServers.BInfo item) { Item = item; }
        public void AddPropertyValue(string name, object value) { Properties[name] = value; }
    }

    public class HttpHandlerPage {
        protected virtual object GetAsyn(System.Web.HttpContext context, string action,
                                         out SYSBLL outBLL) {
            outBLL = null;
            return null;
        }

        protected virtual object PostAsyn(System.Web.HttpContext context, string action,
                                          out SYSBLL outBLL) {
            outBLL = null;
            return null;
        }

        public T GetValue<T>(string key, T value, bool required = false) { return value; }
        public T PostValue<T>(string key, T value, bool required = false) { return value; }
        public T SessionValue<T>(string key, T value, bool required = false) { return value; }
        public T CookiesValue<T>(string key, T value, bool required = false) { return value; }
    }

    public class TempletePage : BPage {
        public BPage Host { get; private set; }
        readonly Dictionary<string, object> properties = new Dictionary<string, object>();

        public void AddPage(BPage page) { Host = page; }
        public void AddPagePropertyValue(string name, object value) { properties[name] = value; }
    }
}

namespace QVServers.BLLEvents {
    public class SysEvent : QVServers.Pages.SYSBLL {
        public object sys_random(int low, int high) { return low; }
    }
}
