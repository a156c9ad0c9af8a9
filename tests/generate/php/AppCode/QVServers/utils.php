<?php
// Test stand-in of the site framework's utilities.
namespace QVServers;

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
}
