<?php
// The admin controllers' base: the JSON answers they give, and whether an
// administrator is signed in.
namespace QVServers;

require_once __DIR__ . '/Common.php';

class BController
{
    public static function IsAdministrator()
    {
        return Security::IsAdministrator();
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
