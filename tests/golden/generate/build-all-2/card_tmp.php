<?php
define('ROOT' , '');
require_once (ROOT .'AppCode/Pages/CardTemplatePage.php');
class Card extends System\Web\BPage{
    public $_0123456789_tmp = NULL;
    public function PageLoad() {
        $this->_0123456789_tmp = new CardTemplatePage();
        $this->_0123456789_tmp->AddPage($this);
        $this->_0123456789_tmp->Exec();
	}
}
$page = new Card();
?>
<!DOCTYPE html>

<html>
<head>
    <meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
    <title><?php echo $page->GetSysValue("page_title", "card") ?></title>
    <meta name="keywords" content="<?php echo $page->GetSysValue("page_keyword") ?>" />
    <meta name="description" content="<?php echo $page->GetSysValue("page_Description") ?>" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/project.css" rel="stylesheet" />
    <link type="text/css" href="<?php echo $page->RPath ?>/styles/template.css" rel="stylesheet" />
    <?php echo $page->GetHeadScript() ?>
</head>
<body>
<div id="@{__TMPSHOWID__}" class="@{__TMPSHOWCLASSNAME__} _a"></div><?php echo $page->GetBodyScript() ?>
</body>
</html>
