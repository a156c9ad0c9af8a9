// The site framework's admin side: the controller base, the helpers the
// generated controllers and post handler name, the request readers, the
// administrator's sign-in (PBKDF2 password hashes, a signed HttpOnly and
// SameSite cookie made fresh at every sign-in) and the per-sign-in token
// that every POST of the admin must carry.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Text.RegularExpressions;
using System.Web;

namespace QVServers {
    public abstract class BController {
        public abstract object Exec(string action);

        static Dictionary<string, object> Answer(int state, string message) {
            var answer = new Dictionary<string, object> { { "State", state } };
            if (message != null)
                answer["Msg"] = message;
            return answer;
        }

        protected object RJson(int state) { return Answer(state, null); }
        protected object RJson(string error) { return Answer(0, error); }
        protected object RJson(int state, string error) { return Answer(state, state == 1 ? string.Empty : error); }

        protected object RJsonT(object rows, int count) {
            return new Dictionary<string, object> { { "State", 1 }, { "Rows", rows }, { "Count", count } };
        }
    }

    public static class Regexs {
        public const string IDS = "^[0-9]+(,[0-9]+)*$";

        public static bool IsMatch(string text, string pattern) { return text != null && Regex.IsMatch(text, pattern); }
    }

    // A yes/no flag posted as "1" or "0".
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
        // The first count image paths of a comma-separated list.
        public static string GetContentImage(string paths, int count) {
            if (string.IsNullOrEmpty(paths) || count <= 0)
                return string.Empty;
            var kept = new List<string>();
            foreach (string path in paths.Split(','))
                if (path.Length > 0 && kept.Count < count)
                    kept.Add(path);
            return string.Join(",", kept);
        }
    }

    public static class Uitls {
        // Runs the requested action of the controller and writes its answer:
        // only for a signed-in administrator, and a POST only with the token.
        public static void WriteAjax(string controller, BController bController) {
            HttpContext context = HttpContext.Current;
            context.Response.ContentType = "application/json";
            object result;
            if (Security.Administrator(context) == null) {
                context.Response.StatusCode = 401;
                result = new Dictionary<string, object> { { "State", 0 }, { "Msg", "请先登录" } };
            } else if (context.Request.HttpMethod == "POST" && !Security.CheckToken(context)) {
                context.Response.StatusCode = 403;
                result = new Dictionary<string, object> { { "State", 0 }, { "Msg", "页面已过期，请刷新后重试" } };
            } else if (bController == null) {
                result = new Dictionary<string, object> { { "State", 0 } };
            } else {
                try {
                    result = bController.Exec((context.Request.QueryString["action"] ?? string.Empty).ToLowerInvariant()) ??
                             new Dictionary<string, object> { { "State", 0 } };
                } catch (DatabaseError error) {
                    context.Response.StatusCode = 503;
                    result = new Dictionary<string, object> { { "State", 0 }, { "Msg", error.Message } };
                }
            }
            context.Response.Write(Json.Write(result));
        }
    }

    // A small JSON writer for the answers: maps, lists, objects' public
    // properties, texts, numbers and flags.
    public static class Json {
        public static string Write(object value) {
            var text = new StringBuilder();
            Append(text, value, 0);
            return text.ToString();
        }

        static void Append(StringBuilder text, object value, int depth) {
            if (value == null || value == DBNull.Value || depth > 16) {
                text.Append("null");
            } else if (value is string || value is char) {
                Quote(text, value.ToString());
            } else if (value is bool) {
                text.Append((bool)value ? "true" : "false");
            } else if (value is DateTime) {
                Quote(text, ((DateTime)value).ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture));
            } else if (value is int || value is long || value is short || value is double || value is float ||
                       value is decimal) {
                text.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            } else if (value is IDictionary) {
                text.Append('{');
                bool first = true;
                foreach (DictionaryEntry entry in (IDictionary)value) {
                    if (!first)
                        text.Append(',');
                    first = false;
                    Quote(text, entry.Key.ToString());
                    text.Append(':');
                    Append(text, entry.Value, depth + 1);
                }
                text.Append('}');
            } else if (value is IEnumerable) {
                text.Append('[');
                bool first = true;
                foreach (object item in (IEnumerable)value) {
                    if (!first)
                        text.Append(',');
                    first = false;
                    Append(text, item, depth + 1);
                }
                text.Append(']');
            } else {
                text.Append('{');
                bool first = true;
                foreach (var property in value.GetType().GetProperties()) {
                    if (property.GetIndexParameters().Length > 0)
                        continue;
                    if (!first)
                        text.Append(',');
                    first = false;
                    Quote(text, property.Name);
                    text.Append(':');
                    Append(text, property.GetValue(value, null), depth + 1);
                }
                text.Append('}');
            }
        }

        static void Quote(StringBuilder text, string value) {
            text.Append('"');
            foreach (char c in value) {
                switch (c) {
                case '"': text.Append("\\\""); break;
                case '\\': text.Append("\\\\"); break;
                case '\n': text.Append("\\n"); break;
                case '\r': text.Append("\\r"); break;
                case '\t': text.Append("\\t"); break;
                case '<': text.Append("\\u003c"); break;
                case '>': text.Append("\\u003e"); break;
                default:
                    if (c < ' ')
                        text.Append("\\u").Append(((int)c).ToString("x4"));
                    else
                        text.Append(c);
                    break;
                }
            }
            text.Append('"');
        }
    }

    // The administrator's sign-in kept in a cookie signed with the site's
    // own random key (App_Data/auth.key, made on first use); the cookie holds
    // the name, the time it ends and a fresh random value per sign-in.
    public static class Security {
        public const string AuthCookie = "QVAuth";
        public const string TokenCookie = "QVToken";
        public const string TokenField = "__token";
        static readonly TimeSpan Lifetime = TimeSpan.FromHours(8);
        static byte[] key;

        static byte[] Key() {
            if (key != null)
                return key;
            string file = HttpRuntime.AppDomainAppPath + "App_Data" + Path.DirectorySeparatorChar + "auth.key";
            lock (typeof(Security)) {
                if (File.Exists(file)) {
                    key = Convert.FromBase64String(File.ReadAllText(file).Trim());
                } else {
                    var fresh = new byte[32];
                    using (var random = RandomNumberGenerator.Create())
                        random.GetBytes(fresh);
                    Directory.CreateDirectory(Path.GetDirectoryName(file));
                    File.WriteAllText(file, Convert.ToBase64String(fresh));
                    key = fresh;
                }
            }
            return key;
        }

        static string Sign(string text) {
            using (var mac = new HMACSHA256(Key()))
                return Convert.ToBase64String(mac.ComputeHash(Encoding.UTF8.GetBytes(text))).TrimEnd('=')
                    .Replace('+', '-').Replace('/', '_');
        }

        static bool SameText(string a, string b) {
            if (a == null || b == null || a.Length != b.Length)
                return false;
            int difference = 0;
            for (int i = 0; i < a.Length; i++)
                difference |= a[i] ^ b[i];
            return difference == 0;
        }

        static void SetCookie(HttpContext context, string name, string value, bool httpOnly, DateTime? expires) {
            string cookie = name + "=" + value + "; Path=/; SameSite=Strict" + (httpOnly ? "; HttpOnly" : string.Empty) +
                            (context.Request.IsSecureConnection ? "; Secure" : string.Empty) +
                            (expires.HasValue ? "; Expires=" + expires.Value.ToUniversalTime().ToString("R") : string.Empty);
            context.Response.AppendHeader("Set-Cookie", cookie);
        }

        // The signed-in administrator's name, or null.
        public static string Administrator(HttpContext context) {
            HttpCookie cookie = context.Request.Cookies[AuthCookie];
            if (cookie == null || string.IsNullOrEmpty(cookie.Value))
                return null;
            string[] parts = cookie.Value.Split('.');
            if (parts.Length != 4)
                return null;
            string body = parts[0] + "." + parts[1] + "." + parts[2];
            if (!SameText(Sign(body), parts[3]))
                return null;
            long ends;
            if (!long.TryParse(parts[1], NumberStyles.None, CultureInfo.InvariantCulture, out ends) ||
                DateTime.UtcNow.Ticks > ends)
                return null;
            return Encoding.UTF8.GetString(Convert.FromBase64String(parts[0]));
        }

        public static string Token(HttpContext context) {
            HttpCookie cookie = context.Request.Cookies[AuthCookie];
            return cookie == null || Administrator(context) == null ? string.Empty : Sign("token." + cookie.Value);
        }

        public static bool CheckToken(HttpContext context) {
            string expected = Token(context);
            string sent = context.Request.Form[TokenField] ?? context.Request.Headers["X-CSRF-Token"];
            return expected.Length > 0 && SameText(expected, sent);
        }

        public static void SignIn(HttpContext context, string name) {
            var nonce = new byte[16];
            using (var random = RandomNumberGenerator.Create())
                random.GetBytes(nonce);
            string body = Convert.ToBase64String(Encoding.UTF8.GetBytes(name)) + "." +
                          (DateTime.UtcNow + Lifetime).Ticks.ToString(CultureInfo.InvariantCulture) + "." +
                          BitConverter.ToString(nonce).Replace("-", string.Empty);
            string value = body + "." + Sign(body);
            SetCookie(context, AuthCookie, value, true, null);
            SetCookie(context, TokenCookie, Sign("token." + value), false, null);
        }

        public static void SignOut(HttpContext context) {
            SetCookie(context, AuthCookie, string.Empty, true, new DateTime(2000, 1, 1));
            SetCookie(context, TokenCookie, string.Empty, false, new DateTime(2000, 1, 1));
        }
    }
}

namespace System.Framework.Security {
    // Password hashes: PBKDF2 with SHA-1 (the one Rfc2898DeriveBytes gives
    // here), a random salt and 100,000 rounds, stored as
    // "pbkdf2$rounds$salt$hash".
    public static class PasswordHasher {
        const int Rounds = 100000;

        public static string Hash(string password) {
            var salt = new byte[16];
            using (var random = RandomNumberGenerator.Create())
                random.GetBytes(salt);
            using (var derive = new Rfc2898DeriveBytes(password, salt, Rounds))
                return "pbkdf2$" + Rounds + "$" + Convert.ToBase64String(salt) + "$" +
                       Convert.ToBase64String(derive.GetBytes(32));
        }

        public static bool Verify(string password, string stored) {
            string[] parts = (stored ?? string.Empty).Split('$');
            int rounds;
            if (parts.Length != 4 || parts[0] != "pbkdf2" || !int.TryParse(parts[1], out rounds) || rounds < 1)
                return false;
            byte[] expected = Convert.FromBase64String(parts[3]);
            using (var derive = new Rfc2898DeriveBytes(password ?? string.Empty, Convert.FromBase64String(parts[2]), rounds)) {
                byte[] actual = derive.GetBytes(expected.Length);
                int difference = 0;
                for (int i = 0; i < expected.Length; i++)
                    difference |= expected[i] ^ actual[i];
                return difference == 0;
            }
        }
    }
}

namespace System.Framework.Http {
    // Request values read through their name.
    public static class RequestExtensions {
        static HttpRequest Request { get { return HttpContext.Current.Request; } }

        public static string PostString(this string key) { return Request.Form[key] ?? string.Empty; }

        public static int PostInt(this string key, int value = 0) {
            int result;
            return int.TryParse(key.PostString(), NumberStyles.Integer, CultureInfo.InvariantCulture, out result) ? result : value;
        }

        public static string GetString(this string key) { return Request.QueryString[key] ?? string.Empty; }

        public static bool IsRegex(this string text, string pattern) { return text != null && Regex.IsMatch(text, pattern); }

        public static string ToHtmlEncode(this string text) { return QVServers.Html.Encode(text); }

        // Rich text from the admin editor kept to a few formatting tags
        // without attributes; everything else is escaped.
        public static string SetAllowHtmlTag(this string text, ref int imageCount, ref string imagePaths) {
            string escaped = HttpUtility.HtmlEncode(text ?? string.Empty);
            return Regex.Replace(escaped, "&lt;(/?)(p|br|b|strong|i|em|u|s|ul|ol|li|h1|h2|h3|h4|blockquote|div|span)\\s*/?&gt;",
                                 "<$1$2>", RegexOptions.IgnoreCase);
        }

        public static string GetSubString(this string text, int length) {
            return text == null || text.Length <= length ? text : text.Substring(0, length);
        }

        public static string GetShowTime(this DateTime value) { return value.ToString("yyyy-MM-dd HH:mm:ss"); }
    }
}

namespace QVServers.Entity {
    // One administrator of the site's back end.
    public class AdminUserInfo {
        public string name { get; set; }
        public string password { get; set; }
    }
}
