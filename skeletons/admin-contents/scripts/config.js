// Admin back end settings: dialog size, the login page, and the addresses
// the lists post flag changes to (filled by each list page).
var maxWidth = 900;
var maxHeight = 620;
var _loginUrl = '../login' + (/\.aspx$/i.test(window.location.pathname) ? '.aspx' : '.php');
var _Http = {};
