<?php
// The server-event dispatcher's base: the "action" of the request picks the
// case, GET requests go to GetAsyn and POST requests to PostAsyn, and the
// event's result is written as JSON. A required value that is missing is a
// 400; a database failure is a 503 with a plain message.
namespace QVServers\Pages;

require_once __DIR__ . '/Common.php';

use QVServers\DatabaseError;

class MissingValue extends \Exception {}

class HttpHandlerPage
{
    public function __construct()
    {
        header('Content-Type:application/json; charset=utf-8');
        $action = \QVServers\Utils::RequestEntry($_REQUEST, 'action');
        $action = is_string($action) ? strtolower($action) : '';
        $outBLL = NULL;
        try {
            $result = $_SERVER['REQUEST_METHOD'] == 'POST' ? $this->PostAsyn($action, $outBLL)
                                                            : $this->GetAsyn($action, $outBLL);
        } catch (MissingValue $missing) {
            http_response_code(400);
            $result = array('State' => 0, 'Msg' => $missing->getMessage());
        } catch (DatabaseError $error) {
            http_response_code(503);
            $result = array('State' => 0, 'Msg' => $error->getMessage());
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
        $value = \QVServers\Utils::RequestEntry($source, $key);
        if ($value === NULL || is_array($value)) {
            if ($required)
                throw new MissingValue($key);
            return $default;
        }
        switch ($type) {
        case 'int':
            return is_numeric($value) ? (int)$value : 0;
        case 'float':
            return is_numeric($value) ? (float)$value : 0.0;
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
