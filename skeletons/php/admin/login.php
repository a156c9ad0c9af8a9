<?php
// Sign-in of the site's administrators; while there is none, the first one
// is made here with the set-up code from the site's App_Data folder.
define('ROOT', '../');
require_once ROOT . 'AppCode/QVServers/Administrators.php';
require_once ROOT . 'AppCode/QVServers/Config.php';
require_once ROOT . 'AppCode/QVServers/LoginThrottle.php';

use QVServers\Administrators;
use QVServers\DatabaseError;
use QVServers\LoginThrottle;
use QVServers\Security;
use QVServers\Utils;

Security::StartSession();
$message = '';
$firstRun = FALSE;
$available = TRUE;
try {
    $store = new Administrators();
    if ($_SERVER['REQUEST_METHOD'] === 'POST') {
        $action = (string)Utils::PostValue('action', '');
        if (!Security::CheckToken()) {
            http_response_code(403);
            $message = '页面已过期，请重试';
        } elseif ($action === 'logout') {
            Security::SignOut();
            header('Location: login.php', TRUE, 303);
            exit;
        } elseif ($action === 'setup') {
            $password = (string)Utils::PostValue('password', '', FALSE);
            if ($password !== (string)Utils::PostValue('confirm', '', FALSE))
                $message = '两次输入的密码不一致';
            else
                $message = $store->CreateFirst(Utils::PostValue('code', ''), Utils::PostValue('name', ''), $password);
            if ($message === '') {
                Security::SignIn(trim((string)Utils::PostValue('name', '')));
                header('Location: default.php', TRUE, 303);
                exit;
            }
        } else {
            $given = (string)Utils::PostValue('name', '');
            $address = LoginThrottle::ClientAddress();
            $throttle = new LoginThrottle();
            // While refused the password is not even looked at, so a right
            // guess then is worth nothing.
            if ($throttle->IsRefused($given, $address)) {
                http_response_code(429);
                $message = LoginThrottle::Refused;
            } else {
                $name = $store->Verify($given, (string)Utils::PostValue('password', '', FALSE));
                if ($name !== NULL) {
                    $throttle->Clear($given);
                    Security::SignIn($name);
                    header('Location: default.php', TRUE, 303);
                    exit;
                }
                $throttle->RecordFailure($given, $address);
                http_response_code(401);
                $message = '用户名或密码错误';
            }
        }
    }
    $firstRun = $store->Count() == 0;
    if ($firstRun)
        Administrators::SetupCode();
} catch (DatabaseError $error) {
    http_response_code(503);
    $available = FALSE;
    $message = $error->getMessage();
}
$token = Security::Token();
?>
<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width" />
    <title><?php echo Utils::Html(\QVServers\Config::SiteName) ?>管理系统 - 登录</title>
    <link href="contents/style/default.css" rel="Stylesheet" type="text/css" />
    <link href="contents/style/font.css" rel="Stylesheet" type="text/css" />
</head>
<body class="admin-login">
    <form class="login-box" action="login.php" method="post">
        <h1><?php echo Utils::Html(\QVServers\Config::SiteName) ?>管理系统</h1>
<?php if ($message !== '') { ?>
        <p class="login-message"><?php echo Utils::Html($message) ?></p>
<?php } ?>
<?php if ($available && $firstRun) { ?>
        <p class="login-note">首次使用：请设置第一个管理员。设置码在网站目录的 App_Data/setup-code.php 文件中。</p>
        <label>设置码<input type="text" name="code" autocomplete="off" /></label>
        <label>用户名<input type="text" name="name" autocomplete="username" /></label>
        <label>密码<input type="password" name="password" autocomplete="new-password" /></label>
        <label>确认密码<input type="password" name="confirm" autocomplete="new-password" /></label>
        <input type="hidden" name="action" value="setup" />
<?php } elseif ($available) { ?>
        <label>用户名<input type="text" name="name" autocomplete="username" /></label>
        <label>密码<input type="password" name="password" autocomplete="current-password" /></label>
        <input type="hidden" name="action" value="login" />
<?php } ?>
        <input type="hidden" name="__token" value="<?php echo Utils::Html($token) ?>" />
<?php if ($available) { ?>
        <button class="btn btn-primary" type="submit"><?php echo $firstRun ? '设置并登录' : '登录' ?></button>
<?php } ?>
    </form>
</body>
</html>
