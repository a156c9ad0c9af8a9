// Runs requests through ASP.NET's own hosting in a site folder: one request
// per line on standard input ("GET /path?query", "POST /path body", or
// "UPLOAD /path field name base64-bytes [body]" for a file posted as a
// browser posts a form's file), answered with the status line, then the
// body, then a line "--end--". The cookies a reply sets go with the
// requests after it, as in a browser; "{cookie:NAME}" in a body stands for
// the cookie's value, as a page's script reads it.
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
        readonly string contentType;
        readonly Dictionary<string, string> cookies;
        public int Status = 200;
        public string Location = string.Empty;

        public Request(string page, string query, TextWriter output, string verb, byte[] body, string contentType,
                       Dictionary<string, string> cookies)
            : base(page, query, output) {
            this.cookies = cookies;
            this.verb = verb;
            this.page = page;
            this.body = body;
            this.contentType = contentType;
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
                return contentType;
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

    const string Boundary = "----AspNetHostBoundary7d2f";

    public string Process(string verb, string path, string query, byte[] body, string contentType) {
        var output = new StringWriter();
        var request = new Request(path.TrimStart('/'), query, output, verb, body, contentType, cookies);
        HttpRuntime.ProcessRequest(request);
        return request.Status + " " + request.Location + "\n" + output;
    }

    public string WithCookies(string body) {
        foreach (var cookie in cookies)
            body = body.Replace("{cookie:" + cookie.Key + "}", cookie.Value);
        return body;
    }

    // The url-encoded fields, then the file, as multipart/form-data.
    static byte[] Multipart(string field, string name, byte[] bytes, string fields) {
        var text = new StringBuilder();
        foreach (string pair in fields.Split(new[] { '&' }, StringSplitOptions.RemoveEmptyEntries)) {
            string[] parts = pair.Split(new[] { '=' }, 2);
            text.Append("--" + Boundary + "\r\nContent-Disposition: form-data; name=\"" + HttpUtility.UrlDecode(parts[0]) +
                        "\"\r\n\r\n" + HttpUtility.UrlDecode(parts.Length > 1 ? parts[1] : string.Empty) + "\r\n");
        }
        text.Append("--" + Boundary + "\r\nContent-Disposition: form-data; name=\"" + field + "\"; filename=\"" + name +
                    "\"\r\nContent-Type: application/octet-stream\r\n\r\n");
        var body = new MemoryStream();
        byte[] head = Encoding.UTF8.GetBytes(text.ToString());
        byte[] tail = Encoding.UTF8.GetBytes("\r\n--" + Boundary + "--\r\n");
        body.Write(head, 0, head.Length);
        body.Write(bytes, 0, bytes.Length);
        body.Write(tail, 0, tail.Length);
        return body.ToArray();
    }

    public string Answer(string line) {
        string[] parts = line.Split(new[] { ' ' }, 6);
        string verb = parts[0];
        string target = parts[1];
        int mark = target.IndexOf('?');
        string path = mark < 0 ? target : target.Substring(0, mark);
        string query = mark < 0 ? string.Empty : target.Substring(mark + 1);
        if (verb == "UPLOAD") {
            byte[] form = Multipart(parts[2], parts[3], Convert.FromBase64String(parts[4]),
                                    WithCookies(parts.Length > 5 ? parts[5] : string.Empty));
            return Process("POST", path, query, form, "multipart/form-data; boundary=" + Boundary);
        }
        string body = parts.Length > 2 ? line.Split(new[] { ' ' }, 3)[2] : string.Empty;
        return Process(verb, path, query, Encoding.UTF8.GetBytes(WithCookies(body)), "application/x-www-form-urlencoded");
    }

    public static int Main(string[] args) {
        var host = (AspNetHost)ApplicationHost.CreateApplicationHost(typeof(AspNetHost), "/", args[0]);
        string line;
        while ((line = Console.ReadLine()) != null) {
            Console.WriteLine(host.Answer(line));
            Console.WriteLine("--end--");
        }
        return 0;
    }
}
