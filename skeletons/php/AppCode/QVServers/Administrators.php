<?php
// The site's administrators in the table site_admin: names with password
// hashes (password_hash), never a password itself. The site ships with none:
// the first one is made on the login page with the set-up code that the
// site writes, on first use, into App_Data/setup-code.php on the server,
// where only someone with access to the site's files can read it.
namespace QVServers;

require_once __DIR__ . '/Common.php';
require_once __DIR__ . '/DAL/dbbase.php';

class Administrators extends DAL\DBBase
{
    const MinPasswordLength = 8;

    public function Count()
    {
        return (int)$this->ExecuteScalar('SELECT COUNT(*) FROM `site_admin`');
    }

    // The name when the password is right, else NULL. An unknown name costs
    // as much time as a wrong password.
    public function Verify($name, $password)
    {
        $row = $this->ExecuteInfo('SELECT `name`, `password` FROM `site_admin` WHERE `name` = ?', array('s', (string)$name));
        $hash = $row === NULL ? '$2y$10$' . str_repeat('a', 53) : $row['password'];
        $right = password_verify((string)$password, $hash);
        if ($row === NULL || !$right)
            return NULL;
        if (password_needs_rehash($hash, PASSWORD_DEFAULT))
            $this->ExecuteNonQuery('UPDATE `site_admin` SET `password` = ? WHERE `name` = ?',
                                   array('ss', password_hash((string)$password, PASSWORD_DEFAULT), $row['name']));
        return $row['name'];
    }

    // The first administrator, only while there is none and with the right
    // set-up code; an empty text when it was made, else why not.
    public function CreateFirst($code, $name, $password)
    {
        if ($this->Count() > 0)
            return '管理员已经存在';
        $expected = self::SetupCode();
        if ($expected === '' || !hash_equals($expected, (string)$code))
            return '设置码不正确';
        $name = trim((string)$name);
        if (preg_match('/^[A-Za-z0-9_.@-]{2,50}$/', $name) !== 1)
            return '请填写有效的用户名（2-50个字母、数字或_.@-）';
        if (strlen((string)$password) < self::MinPasswordLength)
            return '密码至少需要' . self::MinPasswordLength . '个字符';
        $this->ExecuteNonQuery('INSERT INTO `site_admin` (`name`, `password`) VALUES (?, ?)',
                               array('ss', $name, password_hash((string)$password, PASSWORD_DEFAULT)));
        @unlink(self::SetupCodeFile());
        return '';
    }

    public static function SetupCodeFile()
    {
        foreach (array('App_Data', 'AppData') as $folder)
            if (is_dir(ROOT . $folder))
                return ROOT . $folder . '/setup-code.php';
        return ROOT . 'App_Data/setup-code.php';
    }

    // The set-up code, made on first use; a PHP file returning it, so a
    // request for the file shows nothing.
    public static function SetupCode()
    {
        $file = self::SetupCodeFile();
        if (is_file($file)) {
            $code = include $file;
            return is_string($code) ? $code : '';
        }
        $code = bin2hex(random_bytes(8));
        $folder = dirname($file);
        if (!is_dir($folder))
            @mkdir($folder, 0750, TRUE);
        if (@file_put_contents($file, "<?php return '" . $code . "';\n", LOCK_EX) === FALSE)
            return '';
        @chmod($file, 0600);
        return $code;
    }
}
