<?php
require_once (ROOT .'AppCode/QVServers/Page.php');
class CardTemplatePage extends System\Web\TempletePage{
    public function OnInit(){
        parent::OnInit();
        $this->Exec();
    }

    public function Exec() {
    }
}
?>
