<?php
define('ROOT' , '../../');
session_start();
require_once (ROOT .'AppCode/QVServers/Utils.php');
require_once (ROOT .'AppCode/QVServers/BController.php');
require_once (ROOT .'AppCode/QVServers/AdminUserController.php');
use QVServers\Utils as Utils;
$action = strtolower(Utils::GetValue('action',''));
header('Content-Type:application/json; charset=utf-8');

if (!\QVServers\BController::IsAdministrator()) {
    http_response_code(401);
    Utils::WriteJson(array('State' => 0, 'Msg' => 'login required'));
    exit;
}
if ($action != 'list' && $_SERVER['REQUEST_METHOD'] != 'POST') {
    http_response_code(405);
    Utils::WriteJson(array('State' => 0, 'Msg' => 'POST required'));
    exit;
}
$_GET = array_change_key_case($_GET, CASE_LOWER);
$_POST = array_change_key_case($_POST, CASE_LOWER);
$controller = strtolower(Utils::GetValue('controller',''));
$bController = NULL;
try{
    if ($controller == 'adminuser' && $action == 'uploadimage')
        $bController = new \QVServers\AdminUserController();
    else switch ($controller) {
    }
    Utils::WriteAjax($controller,$bController);
}catch(Exception $ex){
    Utils::WriteJson(NULL);
}

?>
