<?php
// Test stand-in of the server-event dispatcher's base: the "action" of the
// request picks the case, GET requests go to GetAsyn and POST requests to
// PostAsyn, and the event's result is written as JSON.
namespace QVServers\Pages;

require_once __DIR__ . '/utils.php';

class MissingValue extends \Exception {}

class HttpHandlerPage
{
    public function __construct()
    {
        header('Content-Type:application/json; charset=utf-8');
        $action = strtolower(isset($_REQUEST['action']) ? (string)$_REQUEST['action'] : '');
        $outBLL = NULL;
        try {
            $result = $_SERVER['REQUEST_METHOD'] == 'POST' ? $this->PostAsyn($action, $outBLL)
                                                            : $this->GetAsyn($action, $outBLL);
        } catch (MissingValue $missing) {
            http_response_code(400);
            $result = array('State' => 0, 'Msg' => $missing->getMessage());
        }
        echo json_encode($result, JSON_UNESCAPED_UNICODE);
    }

    public function GetAsyn($action, & $outBLL)
    {
        return NULL;
    }

    public function PostAsyn($action, & $outBLL)
    {
        return NULL;
    }

    private static function Read($source, $type, $key, $default, $required)
    {
        if (!isset($source[$key])) {
            if ($required)
                throw new MissingValue($key);
            return $default;
        }
        $value = $source[$key];
        switch ($type) {
        case 'int':
            return intval($value);
        case 'float':
            return floatval($value);
        }
        return (string)$value;
    }

    public function GetValue($type, $key, $default = NULL, $required = FALSE)
    {
        return self::Read($_GET, $type, $key, $default, $required);
    }

    public function PostValue($type, $key, $default = NULL, $required = FALSE)
    {
        return self::Read($_POST, $type, $key, $default, $required);
    }

    public function SessionValue($type, $key, $default = NULL, $required = FALSE)
    {
        return self::Read(isset($_SESSION) ? $_SESSION : array(), $type, $key, $default, $required);
    }

    public function CookiesValue($type, $key, $default = NULL, $required = FALSE)
    {
        return self::Read($_COOKIE, $type, $key, $default, $required);
    }
}
