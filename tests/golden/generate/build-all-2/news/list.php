<?php
define('ROOT' , '../');
require_once (ROOT .'AppCode/QVServers/page.php');
class _news_list extends System\Web\BPage{
    public function PageLoad(){
    }
}
$page = new _news_list();
?>
<!DOCTYPE html>

<html>
<head>
    <meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
    <title><?php echo $page->GetSysValue("page_title", "list") ?></title>
    <meta name="keywords" content="<?php echo $page->GetSysValue("page_keyword") ?>" />
    <meta name="description" content="<?php echo $page->GetSysValue("page_Description") ?>" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/project.css" rel="stylesheet" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/news_list.css" rel="stylesheet" />
    <?php echo $page->GetHeadScript() ?>
</head>
<body>
<ul class="c1"><li class="c2">first</li><li class="c3">second</li></ul><?php echo $page->GetBodyScript() ?>
</body>
</html>
