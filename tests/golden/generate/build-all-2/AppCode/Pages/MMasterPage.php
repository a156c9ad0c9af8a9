<?php
require_once (ROOT .'AppCode/QVServers/Page.php');
class MMasterPage extends System\Web\BPage{
    public function OnInit(){
        parent::OnInit();
    }

    public function Exec() {
    }
}
?>
