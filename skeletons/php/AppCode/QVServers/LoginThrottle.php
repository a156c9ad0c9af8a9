<?php
// Failed administrator sign-ins in the table site_admin_failure, so that
// passwords cannot be guessed at the speed of the server: once an account
// has failed MaxPerAccount times within the window, from whatever address,
// or an address MaxPerAddress times, for whatever names, further tries are
// refused until the oldest of those failures leaves the window. Failures
// are counted for any name, known or not, so the refusal tells nothing
// about which accounts exist. Times are the database's own, so the web
// server's clock does not matter.
namespace QVServers;

require_once __DIR__ . '/Common.php';
require_once __DIR__ . '/DAL/dbbase.php';

class LoginThrottle extends DAL\DBBase
{
    const WindowMinutes = 15;
    const MaxPerAccount = 5;
    // Higher than for one account: several administrators may share an
    // address, but one address trying many names is guessing.
    const MaxPerAddress = 20;
    const Refused = '登录失败次数过多，请15分钟后再试';

    // The account as stored: names compare without letter case, as the
    // administrators' table compares them, and any text a visitor sends
    // fits the column.
    private static function Account($name)
    {
        return hash('sha256', strtolower(trim((string)$name)));
    }

    public function IsRefused($name, $address)
    {
        $recent = 'SELECT COUNT(*) FROM `site_admin_failure` WHERE `failed` > NOW() - INTERVAL '
            . self::WindowMinutes . ' MINUTE AND ';
        return (int)$this->ExecuteScalar($recent . '`account` = ?', array('s', self::Account($name))) >= self::MaxPerAccount
            || (int)$this->ExecuteScalar($recent . '`address` = ?', array('s', (string)$address)) >= self::MaxPerAddress;
    }

    public function RecordFailure($name, $address)
    {
        $this->ExecuteNonQuery('DELETE FROM `site_admin_failure` WHERE `failed` <= NOW() - INTERVAL '
                               . self::WindowMinutes . ' MINUTE');
        $this->ExecuteNonQuery('INSERT INTO `site_admin_failure` (`account`, `address`, `failed`) VALUES (?, ?, NOW())',
                               array('ss', self::Account($name), (string)$address));
    }

    // A right password starts the account's count again.
    public function Clear($name)
    {
        $this->ExecuteNonQuery('DELETE FROM `site_admin_failure` WHERE `account` = ?', array('s', self::Account($name)));
    }

    // The address the request came from as the connection gives it; a
    // forwarded header is the client's own word and is never trusted.
    public static function ClientAddress()
    {
        return isset($_SERVER['REMOTE_ADDR']) ? substr((string)$_SERVER['REMOTE_ADDR'], 0, 45) : '';
    }
}
