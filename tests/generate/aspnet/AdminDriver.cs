// Sends requests to the generated admin post handler and prints what each
// one answered.
using System;
using System.IO;
using System.Web;

public static class AdminDriver {
    public static int Main() {
        Send("anonymous", false);
        Send("administrator by GET", true);
        return 0;
    }

    static void Send(string label, bool loggedIn) {
        QVServers.Uitls.LoggedIn = loggedIn;
        var output = new StringWriter();
        var request = new HttpRequest("Post.ashx", "http://localhost/admin/tools/post.ashx", "controller=news&action=delete");
        var context = new HttpContext(request, new HttpResponse(output));
        new Handler().ProcessRequest(context);
        Console.WriteLine(label + ": " + context.Response.StatusCode + " " + output);
    }
}
