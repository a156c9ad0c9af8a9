<?php
// Test stand-in of the site framework's utilities: request readers, value
// checks and conversions, and the JSON answers of the admin back end.
namespace QVServers;

if (!defined('IDS'))
    define('IDS', '/^\d+(,\d+)*$/');

class Utils
{
    public static function GetSubString($text, $length)
    {
        $text = (string)$text;
        return function_exists('mb_substr') ? mb_substr($text, 0, $length, 'UTF-8') : substr($text, 0, $length);
    }

    public static function ChangeDate($value, $type)
    {
        $time = strtotime((string)$value);
        return $time === false ? 0 : $time;
    }

    private static function Lookup($source, $key)
    {
        $source = array_change_key_case($source, CASE_LOWER);
        $key = strtolower($key);
        return array_key_exists($key, $source) ? $source[$key] : NULL;
    }

    public static function GetValue($key, $default = '')
    {
        $value = self::Lookup($_GET, $key);
        return $value === NULL ? $default : $value;
    }

    public static function PostValue($key, $default = NULL, $trim = TRUE)
    {
        $value = self::Lookup($_POST, $key);
        if ($value === NULL || is_array($value))
            return $default;
        return $trim ? trim($value) : $value;
    }

    // Posted values of a name ("id=1,2" or "id[]=1&id[]=2") joined by commas.
    public static function PostValues($key)
    {
        $value = self::Lookup($_POST, $key);
        if (is_array($value))
            return implode(',', $value);
        return $value === NULL ? '' : (string)$value;
    }

    public static function IsMatch($value, $pattern)
    {
        return preg_match($pattern, (string)$value) === 1;
    }

    public static function IsNullOrWhiteSpace($value)
    {
        return $value === NULL || trim((string)$value) === '';
    }

    // The value as the type; $success tells whether it could be read so.
    // An empty value is a zero or no date.
    public static function ChangeValue($value, $type, & $success)
    {
        $success = TRUE;
        $text = trim((string)$value);
        switch ($type) {
        case 'int':
            if ($text === '')
                return 0;
            $success = preg_match('/^-?\d+$/', $text) === 1;
            return $success ? (int)$text : NULL;
        case 'float':
            if ($text === '')
                return 0.0;
            $success = is_numeric($text);
            return $success ? (float)$text : NULL;
        case 'date':
            if ($text === '')
                return NULL;
            $time = strtotime($text);
            $success = $time !== false;
            return $success ? date('Y-m-d H:i:s', $time) : NULL;
        }
        return $value;
    }

    public static function GetHtmlContent($value, $images, $count)
    {
        return $value === NULL ? NULL : (string)$value;
    }

    public static function WriteJson($value)
    {
        echo json_encode($value === NULL ? array('State' => 0) : $value, JSON_UNESCAPED_UNICODE);
    }

    // Runs the requested action of the controller and writes its answer.
    public static function WriteAjax($controller, $bController)
    {
        if ($bController === NULL) {
            self::WriteJson(NULL);
            return;
        }
        self::WriteJson($bController->Exec(strtolower(self::GetValue('action', ''))));
    }
}
