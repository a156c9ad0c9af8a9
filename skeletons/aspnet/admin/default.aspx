<%@ Page Language="C#" AutoEventWireup="true" CodeFile="default.aspx.cs" Inherits="admin_Default" %>
<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width" />
    <title><% = QVServers.Html.Encode(this.PTitle) %>管理系统</title>
    <link href="contents/style/default.css" rel="Stylesheet" type="text/css" />
    <link href="contents/style/font.css" rel="Stylesheet" type="text/css" />
</head>
<body class="admin-frame">
    <div class="admin-head">
        <span class="admin-title"><% = QVServers.Html.Encode(this.PTitle) %>管理系统</span>
        <form class="admin-logout" action="login.aspx" method="post">
            <span><% = QVServers.Html.Encode(QVServers.Security.Administrator(Context)) %></span>
            <input type="hidden" name="action" value="logout" />
            <input type="hidden" name="__token" value="<% = QVServers.Html.Encode(this.Token) %>" />
            <button class="btn btn-default" type="submit">退出</button>
        </form>
    </div>
    <div class="admin-menu">
        <ul>
<% foreach (var entry in listPage) { %>
            <li><a href="<% = QVServers.Html.Encode(entry.Item2) %>" target="main">列表管理 - <% = QVServers.Html.Encode(entry.Item1) %></a></li>
<% } %>
<% foreach (var entry in infoPage) { %>
            <li><a href="<% = QVServers.Html.Encode(entry.Item2) %>" target="main">详情管理 - <% = QVServers.Html.Encode(entry.Item1) %></a></li>
<% } %>
<% if (listPage.Count + infoPage.Count == 0) { %>
            <li class="admin-empty">尚无数据表，请在设计器中生成全部文件。</li>
<% } %>
        </ul>
    </div>
    <iframe class="admin-main" name="main" src="<% = listPage.Count > 0 ? QVServers.Html.Encode(listPage[0].Item2) : (infoPage.Count > 0 ? QVServers.Html.Encode(infoPage[0].Item2) : "about:blank") %>"></iframe>
</body>
</html>
