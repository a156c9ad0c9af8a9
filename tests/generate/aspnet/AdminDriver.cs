// Sends requests to the generated admin post handler and prints what each
// one answered and what reached the data layer; then reads posted forms
// through the generated controller.
using System;
using System.IO;
using System.Web;
using DataConnection;
using System.Framework.Http;

public static class AdminDriver {
    public static int Main() {
        foreach (var action in new[] { "add", "edit", "delete" })
            Send("anonymous " + action, false, action);
        Send("administrator by GET", true, "delete");
        Console.WriteLine("statements " + DataBase.Log.Count);
        RequestExtensions.Posted["hot"] = "1";
        RequestExtensions.Posted["recommend"] = "0";
        RequestExtensions.Posted["status"] = "1";
        RequestExtensions.Posted["added"] = "2020-01-02";
        Read("empty title", "", "1");
        Read("number abc", "t1", "abc");
        Read("title mismatch", "T", "1");
        Read("filled", "t1", "40000");
        return 0;
    }

    static void Read(string label, string title, string number) {
        RequestExtensions.Posted["title"] = title;
        RequestExtensions.Posted["number"] = number;
        string error = string.Empty;
        var info = Controller.NewsController.GetNewsInfo(ref error);
        Console.WriteLine(label + ": " + (info == null ? error : info.title + " " + info.number + " " + info.hot + " " +
                                          info.added.ToString("yyyy-MM-dd")));
    }

    static void Send(string label, bool loggedIn, string action) {
        QVServers.Pages.ABPage.LoggedIn = loggedIn;
        var output = new StringWriter();
        var request = new HttpRequest("Post.ashx", "http://localhost/admin/tools/post.ashx",
                                      "controller=news&action=" + action);
        var context = new HttpContext(request, new HttpResponse(output));
        new Handler().ProcessRequest(context);
        Console.WriteLine(label + ": " + context.Response.StatusCode + " " + output);
    }
}
