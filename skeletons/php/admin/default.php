<?php
// The admin default page: the pages that build-all registers in
// default.code.php, listed beside the frame that shows them.
if (is_file(__DIR__ . '/default.code.php')) {
    require_once __DIR__ . '/default.code.php';
} else {
    define('ROOT', '../');
    require_once ROOT . 'AppCode/QVServers/page.php';
    class ADefault extends System\Web\ABPage
    {
        public $ListPage = array();
        public $InfoPage = array();
    }
}
use QVServers\Utils;
$page = new ADefault();
$entries = array_merge($page->ListPage, $page->InfoPage);
$first = count($entries) > 0 ? $entries[0][1] : 'about:blank';
?>
<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width" />
    <title><?php echo Utils::Html($page->SiteName) ?>管理系统</title>
    <link href="contents/style/default.css" rel="Stylesheet" type="text/css" />
    <link href="contents/style/font.css" rel="Stylesheet" type="text/css" />
</head>
<body class="admin-frame">
    <div class="admin-head">
        <span class="admin-title"><?php echo Utils::Html($page->SiteName) ?>管理系统</span>
        <form class="admin-logout" action="login.php" method="post">
            <span><?php echo Utils::Html(\QVServers\Security::Administrator()) ?></span>
            <input type="hidden" name="action" value="logout" />
            <input type="hidden" name="__token" value="<?php echo Utils::Html($page->Token()) ?>" />
            <button class="btn btn-default" type="submit">退出</button>
        </form>
    </div>
    <div class="admin-menu">
        <ul>
<?php foreach ($page->ListPage as $entry) { ?>
            <li><a href="<?php echo Utils::Html($entry[1]) ?>" target="main">列表管理 - <?php echo Utils::Html($entry[0]) ?></a></li>
<?php } ?>
<?php foreach ($page->InfoPage as $entry) { ?>
            <li><a href="<?php echo Utils::Html($entry[1]) ?>" target="main">详情管理 - <?php echo Utils::Html($entry[0]) ?></a></li>
<?php } ?>
<?php if (count($entries) == 0) { ?>
            <li class="admin-empty">尚无数据表，请在设计器中生成全部文件。</li>
<?php } ?>
        </ul>
    </div>
    <iframe class="admin-main" name="main" src="<?php echo Utils::Html($first) ?>"></iframe>
</body>
</html>
