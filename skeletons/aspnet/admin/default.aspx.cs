using System;
using System.Collections.Generic;
using System.Web;

// The admin default page before the designer has generated the site's
// tables: build-all replaces this file with the tables' registrations.
public partial class admin_Default : QVServers.Pages.ABPage {
    protected List<Tuple<string, string>> listPage;
    protected List<Tuple<string, string>> infoPage;
    protected void Page_Load(object sender, EventArgs e) {
        listPage = new List<Tuple<string, string>>();
        infoPage = new List<Tuple<string, string>>();
    }
    protected override string GetLoginUrl {
        get {
            return "login.aspx";
        }
    }
}
