// The site framework's page side: the page bases of generated pages, admin
// pages and templates, the server-event base and the handler base of
// servers.ashx. Values that pages show are HTML-escaped here.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text.RegularExpressions;
using System.Web;

namespace QVServers.Pages {
    public class BPage : System.Web.UI.Page {
        public static readonly DateTime PSQLMinTime = new DateTime(1753, 1, 1);

        readonly Dictionary<string, object> pageValues = new Dictionary<string, object>();
        readonly Dictionary<string, object> sysValues = new Dictionary<string, object>();
        readonly Dictionary<string, object[]> controls = new Dictionary<string, object[]>();
        readonly List<SYSBLL> sysBLL = new List<SYSBLL>();

        public int _ID { get; set; }

        public string RPath {
            get { return HttpRuntime.AppDomainAppVirtualPath == "/" ? string.Empty : HttpRuntime.AppDomainAppVirtualPath; }
        }

        public string Request_UserHostAddress {
            get { return Html.Encode(HttpContext.Current == null ? string.Empty : HttpContext.Current.Request.UserHostAddress); }
        }

        public DateTime DateTime_Now { get { return DateTime.Now; } }
        public DateTime DateTime_Today { get { return DateTime.Today; } }

        protected override void OnPreInit(EventArgs e) {
            int id;
            _ID = int.TryParse(Request.QueryString["id"], NumberStyles.None, CultureInfo.InvariantCulture, out id) ? id : 0;
            base.OnPreInit(e);
        }

        // A database failure shows a plain message, never the server's text.
        protected override void OnError(EventArgs e) {
            Exception error = Server.GetLastError();
            if (error != null && error.GetBaseException() is DatabaseError) {
                Server.ClearError();
                ShowFailure(503, error.GetBaseException().Message);
            }
            base.OnError(e);
        }

        protected void ShowFailure(int status, string message) {
            Response.Clear();
            Response.StatusCode = status;
            Response.ContentType = "text/html";
            Response.Write("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" /><title>" + Html.Encode(message) +
                           "</title></head><body><p class=\"_sys_error\">" + Html.Encode(message) + "</p></body></html>\n");
            Response.End();
        }

        static T Convert<T>(string text, T value) {
            if (text == null)
                return value;
            try {
                return (T)System.Convert.ChangeType(text, typeof(T), CultureInfo.InvariantCulture);
            } catch (FormatException) {
                return value;
            } catch (InvalidCastException) {
                return value;
            } catch (OverflowException) {
                return value;
            }
        }

        static T Required<T>(string key, string text, T value, bool required) {
            if (text == null && required)
                throw new HttpException(400, "missing " + key);
            return Convert(text, value);
        }

        public T GetValue<T>(string key, T value, bool required = false) {
            return Required(key, Request.QueryString[key], value, required);
        }

        public T PostValue<T>(string key, T value, bool required = false) {
            return Required(key, Request.Form[key], value, required);
        }

        public T SessionValue<T>(string key, T value, bool required = false) {
            object stored = Session == null ? null : Session[key];
            return Required(key, stored == null ? null : stored.ToString(), value, required);
        }

        public T CookiesValue<T>(string key, T value, bool required = false) {
            HttpCookie cookie = Request.Cookies[key];
            return Required(key, cookie == null ? null : cookie.Value, value, required);
        }

        public void SetPageValue(string name, object value) { pageValues[name] = value; }

        public string GetPageValue(string name) {
            object value;
            if (sysValues.TryGetValue(name, out value))
                return Html.Encode(value);
            return Html.Encode(pageValues.TryGetValue(name, out value) ? value : null);
        }

        public void AddSysValue(string name, object value) { sysValues[name] = value; }

        // The value, or the fallback when the page set none (a page's title).
        public string GetSysValue(string name, string fallback = null) {
            object value;
            return Html.Encode(sysValues.TryGetValue(name, out value) ? value : fallback);
        }

        public void AddSysBLL(SYSBLL bll) { sysBLL.Add(bll); }

        public void SetDataSourceName(string name) {}

        // One more view of the record: the table's "count" field grows by one.
        public void PageCount(string table, int id) {
            string name = QVServers.DAL.SqlNames.Quote(table);
            if (name == null || id <= 0)
                return;
            var db = new DataConnection.DataBase();
            db.ExecuteNonQuery(System.Data.CommandType.Text, "UPDATE " + name + " SET [count] = [count] + 1 WHERE id = @id",
                               db.MakeInParam("@id", System.Data.DbType.Int32, id));
        }

        public void WriteError() { WriteError("您访问的记录不存在。"); }

        public void WriteError(string text) { ShowFailure(404, text); }

        // An image address for an attribute: escaped, never a script address.
        public virtual string GetImagePath(string path) {
            string text = (path ?? string.Empty).Trim();
            string lower = text.ToLowerInvariant();
            if (lower.StartsWith("javascript:") || lower.StartsWith("vbscript:") || lower.StartsWith("data:"))
                return string.Empty;
            return Html.Encode(text);
        }

        public string GetBodyScript() { return string.Empty; }
        public string GetHeadScript() { return string.Empty; }
        public string Attr(string name, object value) { return name + "=" + value; }

        public bool SetControl(string name, object value, params object[] attributes) {
            controls[name] = attributes;
            return value != null && !(value is bool && !(bool)value);
        }

        public string GetControlAttr(string name, object value) { return string.Empty; }

        public string GetControlText(string name, object value) { return Html.Encode(value); }

        public void Write(object value) { Response.Write(Html.Encode(value)); }
    }

    // An admin page: only for a signed-in administrator, others go to the
    // login page.
    public class ABPage : BPage {
        public string PTitle { get { return Config.SiteName; } }

        protected virtual string GetLoginUrl {
            get {
                string folder = VirtualPathUtility.GetDirectory(Request.AppRelativeCurrentExecutionFilePath) ?? string.Empty;
                return folder.TrimEnd('/').EndsWith("/pages", StringComparison.OrdinalIgnoreCase) ? "../login.aspx" : "login.aspx";
            }
        }

        // A stored picture path without a scheme or a leading "/" is from the
        // site's root, as the admin list shows it.
        public override string GetImagePath(string path) {
            string shown = base.GetImagePath(path);
            if (shown.Length == 0 || shown.StartsWith("/") || Regex.IsMatch(shown, "^[A-Za-z][A-Za-z0-9+.-]*:"))
                return shown;
            return RPath + "/" + shown;
        }

        public static bool IsAdminLogin(HttpContext context) {
            return QVServers.Security.Administrator(context) != null;
        }

        protected override void OnPreInit(EventArgs e) {
            if (!IsAdminLogin(Context)) {
                Response.Redirect(GetLoginUrl, false);
                Context.ApplicationInstance.CompleteRequest();
                Response.End();
            }
            base.OnPreInit(e);
        }

        public string Token { get { return QVServers.Security.Token(Context); } }

        public string GetTimeString(DateTime value) {
            return value <= PSQLMinTime ? string.Empty : value.ToString("yyyy-MM-dd HH:mm:ss");
        }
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

        public object GetPropertyValue(string name) {
            object value;
            return Properties.TryGetValue(name, out value) ? value : null;
        }

        // The page stops after this event.
        public void EndScript() { IsEndScript = true; }
    }

    // servers.ashx: the request's "action" picks the event; GET and POST go
    // to their own method; the result is written as JSON.
    public class HttpHandlerPage : IHttpHandler {
        HttpContext context;

        public bool IsReusable { get { return false; } }

        public void ProcessRequest(HttpContext current) {
            context = current;
            context.Response.ContentType = "application/json";
            string action = (context.Request["action"] ?? string.Empty).ToLowerInvariant();
            SYSBLL outBLL;
            object result;
            try {
                result = context.Request.HttpMethod == "POST" ? PostAsyn(context, action, out outBLL)
                                                              : GetAsyn(context, action, out outBLL);
            } catch (HttpException missing) {
                context.Response.StatusCode = missing.GetHttpCode();
                result = new Dictionary<string, object> { { "State", 0 }, { "Msg", missing.Message } };
            } catch (DatabaseError error) {
                context.Response.StatusCode = 503;
                result = new Dictionary<string, object> { { "State", 0 }, { "Msg", error.Message } };
            }
            context.Response.Write(Json.Write(result));
        }

        protected virtual object GetAsyn(HttpContext current, string action, out SYSBLL outBLL) {
            outBLL = null;
            return null;
        }

        protected virtual object PostAsyn(HttpContext current, string action, out SYSBLL outBLL) {
            outBLL = null;
            return null;
        }

        static T Read<T>(string key, string text, T value, bool required) {
            if (text == null) {
                if (required)
                    throw new HttpException(400, key);
                return value;
            }
            try {
                return (T)Convert.ChangeType(text, typeof(T), CultureInfo.InvariantCulture);
            } catch (FormatException) {
                return value;
            } catch (OverflowException) {
                return value;
            }
        }

        public T GetValue<T>(string key, T value, bool required = false) {
            return Read(key, context.Request.QueryString[key], value, required);
        }

        public T PostValue<T>(string key, T value, bool required = false) {
            return Read(key, context.Request.Form[key], value, required);
        }

        public T SessionValue<T>(string key, T value, bool required = false) {
            object stored = context.Session == null ? null : context.Session[key];
            return Read(key, stored == null ? null : stored.ToString(), value, required);
        }

        public T CookiesValue<T>(string key, T value, bool required = false) {
            HttpCookie cookie = context.Request.Cookies[key];
            return Read(key, cookie == null ? null : cookie.Value, value, required);
        }
    }

    // The object of a template used on a page.
    public class TempletePage : BPage {
        public BPage Host { get; private set; }
        readonly Dictionary<string, object> properties = new Dictionary<string, object>();

        public void AddPage(BPage page) { Host = page; }
        public void AddPagePropertyValue(string name, object value) { properties[name] = value; }

        public new string GetPageValue(string name) {
            object value;
            return properties.TryGetValue(name, out value) ? Html.Encode(value) : base.GetPageValue(name);
        }

        public override string ToString() { return string.Empty; }
    }
}

namespace QVServers {
    // The admin list pages: the grid fetches its rows itself.
    public class AdminListPage : QVServers.Pages.ABPage {}

    public static class Config {
        public const string SiteName = "网站";
    }
}

namespace QVServers.BLLEvents {
    // The system functions that events without a class of their own call.
    public class SysEvent : QVServers.Pages.SYSBLL {
        static readonly Random random = new Random();

        public object QVServers_Common_Random(int low, int high) {
            lock (random)
                return low <= high ? random.Next(low, high + 1) : low;
        }

        public object QVServers_Common_Query(string name) {
            return HttpContext.Current == null ? null : HttpContext.Current.Request.QueryString[name];
        }

        public object QVServers_Common_Session(string name) {
            HttpContext current = HttpContext.Current;
            return current == null || current.Session == null ? null : current.Session[name];
        }

        // The same functions under the names the designer lists them by.
        public object sys_random(int low, int high) { return QVServers_Common_Random(low, high); }
        public object sys_query(string name) { return QVServers_Common_Query(name); }
        public object sys_session(string name) { return QVServers_Common_Session(name); }
    }
}
