// A stand-in of the admin side of the site framework: the admin page bases,
// the controller base, the request-value and text extensions, and the
// helpers the generated controllers and post handler name.
using System;
using System.Text.RegularExpressions;
using System.Web;

namespace QVServers.Pages {
    public class ABPage : BPage {
        // The login answer, set by whoever drives the handler.
        public static bool LoggedIn;
        public static bool IsAdminLogin(HttpContext context) { return LoggedIn; }

        public string PTitle { get { return "admin"; } }
        protected virtual string GetLoginUrl { get { return string.Empty; } }
        public string GetTimeString(DateTime value) { return value.ToString("yyyy-MM-dd"); }
    }
}

namespace QVServers {
    public class AdminListPage : QVServers.Pages.ABPage {}

    public abstract class BController {
        public abstract object Exec(string action);
        protected object RJson(int state) { return state; }
        protected object RJson(string error) { return error; }
        protected object RJson(int state, string error) { return state == 1 ? (object)state : error; }
        protected object RJsonT(object rows, int count) { return rows; }
    }

    public static class Regexs {
        public const string IDS = "^[0-9]+(,[0-9]+)*$";
        public static bool IsMatch(string text, string pattern) { return text != null && Regex.IsMatch(text, pattern); }
    }

    public struct TFType {
        readonly int value;
        TFType(int value) { this.value = value; }
        public static bool TryParse(string text, out TFType result) {
            result = new TFType(text == "1" ? 1 : 0);
            return text == "1" || text == "0";
        }
        public static implicit operator int(TFType flag) { return flag.value; }
    }

    public static class HChange {
        public static string GetContentImage(string paths, int count) { return paths; }
    }

    // Reports each dispatch on the console.
    public static class Uitls {
        public static void WriteAjax(string controller, BController bController) {
            Console.WriteLine("dispatched '" + controller + "'");
        }
    }
}

namespace System.Framework.Http {
    // Posted values come from Posted, set by whoever drives the code.
    public static class RequestExtensions {
        public static readonly System.Collections.Generic.Dictionary<string, string> Posted =
            new System.Collections.Generic.Dictionary<string, string>();
        public static string PostString(this string key) {
            string value;
            return Posted.TryGetValue(key, out value) ? value : string.Empty;
        }
        public static int PostInt(this string key, int value = 0) {
            int result;
            return int.TryParse(key.PostString(), out result) ? result : value;
        }
        public static string GetString(this string key) { return string.Empty; }
        public static bool IsRegex(this string text, string pattern) { return Regex.IsMatch(text, pattern); }
        public static string ToHtmlEncode(this string text) { return HttpUtility.HtmlEncode(text); }
        public static string SetAllowHtmlTag(this string text, ref int imageCount, ref string imagePaths) { return text; }
        public static string GetSubString(this string text, int length) {
            return text == null || text.Length <= length ? text : text.Substring(0, length);
        }
        public static string GetShowTime(this DateTime value) { return value.ToString("yyyy-MM-dd"); }
    }
}

namespace System.Framework.Security {
    public class Marker {}
}
