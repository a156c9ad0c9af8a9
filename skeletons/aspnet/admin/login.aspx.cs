using System;
using System.Data;
using System.IO;
using System.Security.Cryptography;
using System.Text.RegularExpressions;
using System.Web;
using System.Framework.Security;
using DataConnection;

// Sign-in of the site's administrators (table site_admin, PBKDF2 hashes);
// while there is none, the first one is made here with the set-up code that
// the site writes into App_Data/setup-code.txt, which the server never sends
// to a browser. Signing in posts no token: there is no session before it,
// and the form's cookies are SameSite.
public partial class admin_Login : System.Web.UI.Page {
    protected string Message = string.Empty;
    protected bool FirstRun;
    protected bool Available = true;

    static string SetupCodeFile { get { return HttpRuntime.AppDomainAppPath + "App_Data" + Path.DirectorySeparatorChar + "setup-code.txt"; } }

    static string SetupCode() {
        if (File.Exists(SetupCodeFile))
            return File.ReadAllText(SetupCodeFile).Trim();
        var bytes = new byte[8];
        using (var random = RandomNumberGenerator.Create())
            random.GetBytes(bytes);
        string code = BitConverter.ToString(bytes).Replace("-", string.Empty).ToLowerInvariant();
        Directory.CreateDirectory(Path.GetDirectoryName(SetupCodeFile));
        File.WriteAllText(SetupCodeFile, code);
        return code;
    }

    protected void Page_Load(object sender, EventArgs e) {
        var db = new DataBase();
        try {
            if (Request.HttpMethod == "POST")
                Post(db);
            FirstRun = Convert.ToInt32(db.ExecuteScalar(CommandType.Text, "SELECT COUNT(*) FROM site_admin")) == 0;
            if (FirstRun)
                SetupCode();
        } catch (QVServers.DatabaseError error) {
            Response.StatusCode = 503;
            Available = false;
            Message = error.Message;
        }
    }

    void Post(DataBase db) {
        string action = Request.Form["action"] ?? string.Empty;
        string name = (Request.Form["name"] ?? string.Empty).Trim();
        string password = Request.Form["password"] ?? string.Empty;
        if (action == "logout") {
            if (QVServers.Security.CheckToken(Context))
                QVServers.Security.SignOut(Context);
            Response.Redirect("login.aspx", true);
            return;
        }
        if (action == "setup") {
            Message = CreateFirst(db, Request.Form["code"] ?? string.Empty, name, password, Request.Form["confirm"] ?? string.Empty);
        } else {
            object stored = db.ExecuteScalar(CommandType.Text, "SELECT password FROM site_admin WHERE name = @name",
                                             db.MakeInParam("@name", DbType.String, 50, name));
            Message = stored != null && PasswordHasher.Verify(password, stored.ToString()) ? string.Empty : "用户名或密码错误";
        }
        if (Message.Length == 0) {
            QVServers.Security.SignIn(Context, name);
            Response.Redirect("default.aspx", true);
        } else {
            Response.StatusCode = 401;
        }
    }

    string CreateFirst(DataBase db, string code, string name, string password, string confirm) {
        if (Convert.ToInt32(db.ExecuteScalar(CommandType.Text, "SELECT COUNT(*) FROM site_admin")) > 0)
            return "管理员已经存在";
        if (code.Trim().Length == 0 || code.Trim() != SetupCode())
            return "设置码不正确";
        if (!Regex.IsMatch(name, "^[A-Za-z0-9_.@-]{2,50}$"))
            return "请填写有效的用户名（2-50个字母、数字或_.@-）";
        if (password.Length < 8)
            return "密码至少需要8个字符";
        if (password != confirm)
            return "两次输入的密码不一致";
        db.ExecuteNonQuery(CommandType.Text, "INSERT INTO site_admin (name, password) VALUES (@name, @password)",
                           db.MakeInParam("@name", DbType.String, 50, name),
                           db.MakeInParam("@password", DbType.String, 255, PasswordHasher.Hash(password)));
        File.Delete(SetupCodeFile);
        return string.Empty;
    }
}
