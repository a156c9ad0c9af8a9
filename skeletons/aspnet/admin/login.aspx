<%@ Page Language="C#" AutoEventWireup="true" CodeFile="login.aspx.cs" Inherits="admin_Login" %>
<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width" />
    <title><% = QVServers.Html.Encode(QVServers.Config.SiteName) %>管理系统 - 登录</title>
    <link href="contents/style/default.css" rel="Stylesheet" type="text/css" />
    <link href="contents/style/font.css" rel="Stylesheet" type="text/css" />
</head>
<body class="admin-login">
    <form class="login-box" action="login.aspx" method="post">
        <h1><% = QVServers.Html.Encode(QVServers.Config.SiteName) %>管理系统</h1>
<% if (Message.Length > 0) { %>
        <p class="login-message"><% = QVServers.Html.Encode(Message) %></p>
<% } %>
<% if (Available && FirstRun) { %>
        <p class="login-note">首次使用：请设置第一个管理员。设置码在网站目录的 App_Data/setup-code.txt 文件中。</p>
        <label>设置码<input type="text" name="code" autocomplete="off" /></label>
        <label>用户名<input type="text" name="name" autocomplete="username" /></label>
        <label>密码<input type="password" name="password" autocomplete="new-password" /></label>
        <label>确认密码<input type="password" name="confirm" autocomplete="new-password" /></label>
        <input type="hidden" name="action" value="setup" />
<% } else if (Available) { %>
        <label>用户名<input type="text" name="name" autocomplete="username" /></label>
        <label>密码<input type="password" name="password" autocomplete="current-password" /></label>
        <input type="hidden" name="action" value="login" />
<% } %>
<% if (Available) { %>
        <button class="btn btn-primary" type="submit"><% = FirstRun ? "设置并登录" : "登录" %></button>
<% } %>
    </form>
</body>
</html>
