<?php
// Test stand-in of the admin controllers' base: JSON answers, and the
// administrator login kept in the session.
namespace QVServers;

require_once __DIR__ . '/utils.php';

class BController
{
    const SessionKey = 'QVServersAdministrator';

    public static function IsAdministrator()
    {
        return session_status() == PHP_SESSION_ACTIVE && !empty($_SESSION[self::SessionKey]);
    }

    public static function SignIn($name)
    {
        $_SESSION[self::SessionKey] = (string)$name;
    }

    public function Exec($action)
    {
        return NULL;
    }

    public function RJson($state, $msg)
    {
        return array('State' => (int)$state, 'Msg' => $state ? '' : $msg);
    }

    public function RJsonMsg($msg)
    {
        return array('State' => 0, 'Msg' => $msg);
    }

    public function RJsonState($state)
    {
        return array('State' => (int)$state);
    }

    public function RJsonT($rows, $count)
    {
        return array('State' => 1, 'Rows' => $rows === NULL ? array() : $rows, 'Count' => (int)$count);
    }
}
