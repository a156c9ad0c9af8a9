<?php
define('ROOT' , '');
require_once (ROOT .'AppCode/QVServers/page.php');
require_once (ROOT .'AppCode/Pages/MMasterPage.php');
class _a extends MMasterPage{
    public function PageLoad(){
    }
}
$page = new _a();
?>
<!DOCTYPE html>

<html>
<head>
    <meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
    <title><?php echo $page->GetSysValue("page_title", "a") ?></title>
    <meta name="keywords" content="<?php echo $page->GetSysValue("page_keyword") ?>" />
    <meta name="description" content="<?php echo $page->GetSysValue("page_Description") ?>" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/project.css" rel="stylesheet" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/m.master.css" rel="stylesheet" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/a.css" rel="stylesheet" />
    <?php echo $page->GetHeadScript() ?>
</head>
<body>
<div class="c1">site-header</div><div id="main" class="c2 m_000003"><div>words-in-the-container</div></div><?php echo $page->GetBodyScript() ?>
</body>
</html>
