<?php
define('ROOT' , '../');
require_once (ROOT .'AppCode/QVServers/page.php');
class ADefault extends System\Web\ABPage{
    public $ListPage = array();
    public $InfoPage = array();
    public function PageLoad(){
    }
    protected function GetLoginUrl() {  
        return "login.php";   
    }
}
?>
