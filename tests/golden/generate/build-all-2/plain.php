<?php
define('ROOT' , '');
require_once (ROOT .'AppCode/QVServers/page.php');
class _plain extends System\Web\BPage{
    public function PageLoad(){
    }
}
$page = new _plain();
?>
<!DOCTYPE html>

<html>
<head>
    <meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
    <title><?php echo $page->GetSysValue("page_title", "plain") ?></title>
    <meta name="keywords" content="<?php echo $page->GetSysValue("page_keyword") ?>" />
    <meta name="description" content="<?php echo $page->GetSysValue("page_Description") ?>" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/project.css" rel="stylesheet" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/plain.css" rel="stylesheet" />
    <?php echo $page->GetHeadScript() ?>
</head>
<body>
<div class="c1">plain-title</div><a class="c2">a-link</a><div class="c3"><input /><button>send</button></div><?php echo $page->GetBodyScript() ?>
</body>
</html>
