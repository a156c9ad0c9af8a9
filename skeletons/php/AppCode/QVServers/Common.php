<?php
// The site framework's shared part: request readers, value checks and
// conversions, HTML escaping, the JSON answers of the admin back end, the
// administrator's session and the database error that pages show plainly.
namespace QVServers;

if (!defined('IDS'))
    define('IDS', '/^\d+(,\d+)*$/');

// A database that could not be reached or refused a statement. Its message
// never holds the password, the server's text or the statement.
class DatabaseError extends \Exception
{
}

class Utils
{
    const ConnectFailed = '无法连接数据库，请检查数据库设置。';
    const QueryFailed = '数据库操作失败。';

    // Text for HTML: every value a page shows goes through here. Entities
    // already in the value (texts the admin stored encoded) stay as they
    // are, so a stored "&lt;" shows as "<", never as "&lt;".
    public static function Html($value)
    {
        if ($value === NULL || is_array($value) || is_object($value))
            return '';
        return htmlspecialchars((string)$value, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8', FALSE);
    }

    public static function GetSubString($text, $length)
    {
        $text = (string)$text;
        if (function_exists('mb_substr'))
            return mb_substr($text, 0, $length, 'UTF-8');
        return preg_match('/^.{0,' . (int)$length . '}/us', $text, $match) ? $match[0] : substr($text, 0, $length);
    }

    public static function ChangeDate($value, $type)
    {
        $time = strtotime((string)$value);
        return $time === FALSE ? 0 : $time;
    }

    // The one rule every read of the request follows: a name matches in any
    // letter case, as the ASP.NET framework's names do. The entry as sent (a
    // list for "x[]="), NULL when missing; readers of one value take a list
    // as missing.
    public static function RequestEntry($source, $key)
    {
        if (!is_array($source))
            return NULL;
        $source = array_change_key_case($source, CASE_LOWER);
        $key = strtolower((string)$key);
        return array_key_exists($key, $source) ? $source[$key] : NULL;
    }

    public static function GetValue($key, $default = '')
    {
        $value = self::RequestEntry($_GET, $key);
        return $value === NULL || is_array($value) ? $default : $value;
    }

    public static function PostValue($key, $default = NULL, $trim = TRUE)
    {
        $value = self::RequestEntry($_POST, $key);
        if ($value === NULL || is_array($value))
            return $default;
        return $trim ? trim($value) : $value;
    }

    // Posted values of a name ("id=1,2" or "id[]=1&id[]=2") joined by commas.
    public static function PostValues($key)
    {
        $value = self::RequestEntry($_POST, $key);
        if (is_array($value))
            return implode(',', array_filter($value, 'is_string'));
        return $value === NULL ? '' : (string)$value;
    }

    public static function IsMatch($value, $pattern)
    {
        return is_scalar($value) && preg_match($pattern, (string)$value) === 1;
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
            $success = preg_match('/^-?\d{1,10}$/', $text) === 1 && abs((float)$text) <= 2147483647;
            return $success ? (int)$text : NULL;
        case 'float':
            if ($text === '')
                return 0.0;
            $success = is_numeric($text) && is_finite((float)$text);
            return $success ? (float)$text : NULL;
        case 'date':
            if ($text === '')
                return NULL;
            $time = strtotime($text);
            $success = $time !== FALSE;
            return $success ? date('Y-m-d H:i:s', $time) : NULL;
        }
        return $value;
    }

    // Rich text from the admin editor, kept to a small set of harmless tags:
    // no scripts, no event attributes, links and pictures only to web or
    // relative addresses.
    public static function GetHtmlContent($value, $images, $count)
    {
        if ($value === NULL)
            return NULL;
        return HtmlFilter::Clean((string)$value);
    }

    public static function WriteJson($value)
    {
        echo json_encode($value === NULL ? array('State' => 0) : $value, JSON_UNESCAPED_UNICODE);
    }

    private static function Refuse($status, $message)
    {
        http_response_code($status);
        self::WriteJson(array('State' => 0, 'Msg' => $message));
    }

    // Runs the requested action of the controller and writes its answer:
    // only for a signed-in administrator, and a POST only with the
    // session's token.
    public static function WriteAjax($controller, $bController)
    {
        if (!Security::IsAdministrator()) {
            self::Refuse(401, '请先登录');
            return;
        }
        if ($_SERVER['REQUEST_METHOD'] === 'POST' && !Security::CheckToken()) {
            self::Refuse(403, '页面已过期，请刷新后重试');
            return;
        }
        if ($bController === NULL) {
            self::WriteJson(NULL);
            return;
        }
        try {
            self::WriteJson($bController->Exec(strtolower((string)self::GetValue('action', ''))));
        } catch (DatabaseError $error) {
            self::Refuse(503, $error->getMessage());
        }
    }
}

// The administrator's session: cookies only over HTTP (HttpOnly), never
// sent from other sites' pages (SameSite), a fresh id after sign-in, and one
// random token per session that every changing request must carry. The
// token is also in a cookie that the admin scripts read and send back.
class Security
{
    const SessionKey = 'QVServersAdministrator';
    const TokenKey = 'QVServersToken';
    const TokenCookie = 'QVToken';
    const TokenField = '__token';

    public static function StartSession()
    {
        if (session_status() === PHP_SESSION_ACTIVE)
            return;
        if (headers_sent())
            return;
        // The default session name: the generated post handler starts the
        // session itself before it loads the framework.
        $secure = !empty($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== 'off';
        session_set_cookie_params(array('lifetime' => 0, 'path' => '/', 'secure' => $secure, 'httponly' => TRUE,
                                        'samesite' => 'Strict'));
        ini_set('session.use_strict_mode', '1');
        ini_set('session.use_only_cookies', '1');
        session_start();
        self::PublishToken();
    }

    private static function PublishToken()
    {
        if (empty($_SESSION[self::TokenKey]))
            $_SESSION[self::TokenKey] = bin2hex(random_bytes(32));
        if (!headers_sent() && (!isset($_COOKIE[self::TokenCookie]) || $_COOKIE[self::TokenCookie] !== $_SESSION[self::TokenKey])) {
            $secure = !empty($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== 'off';
            setcookie(self::TokenCookie, $_SESSION[self::TokenKey],
                      array('path' => '/', 'secure' => $secure, 'httponly' => FALSE, 'samesite' => 'Strict'));
        }
    }

    public static function Token()
    {
        self::StartSession();
        return isset($_SESSION[self::TokenKey]) ? $_SESSION[self::TokenKey] : '';
    }

    // The token from the form field or the X-CSRF-Token header.
    public static function CheckToken()
    {
        $expected = self::Token();
        $sent = '';
        if (isset($_POST[self::TokenField]) && is_string($_POST[self::TokenField]))
            $sent = $_POST[self::TokenField];
        elseif (isset($_SERVER['HTTP_X_CSRF_TOKEN']))
            $sent = (string)$_SERVER['HTTP_X_CSRF_TOKEN'];
        return $expected !== '' && $sent !== '' && hash_equals($expected, $sent);
    }

    public static function IsAdministrator()
    {
        self::StartSession();
        return session_status() === PHP_SESSION_ACTIVE && !empty($_SESSION[self::SessionKey]);
    }

    public static function Administrator()
    {
        return self::IsAdministrator() ? (string)$_SESSION[self::SessionKey] : '';
    }

    public static function SignIn($name)
    {
        self::StartSession();
        session_regenerate_id(TRUE);
        $_SESSION[self::SessionKey] = (string)$name;
        $_SESSION[self::TokenKey] = bin2hex(random_bytes(32));
        self::PublishToken();
    }

    public static function SignOut()
    {
        self::StartSession();
        $_SESSION = array();
        session_regenerate_id(TRUE);
        self::PublishToken();
    }
}

// Allow-list cleaner for stored rich text: the text is escaped whole, then
// a few formatting tags without attributes are let through again.
class HtmlFilter
{
    const Tags = 'p|br|b|strong|i|em|u|s|ul|ol|li|h1|h2|h3|h4|blockquote|div|span';

    public static function Clean($html)
    {
        $escaped = htmlspecialchars($html, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8');
        return preg_replace('#&lt;(/?)(' . self::Tags . ')\s*/?&gt;#i', '<$1$2>', $escaped);
    }
}

// A last guard: an error that no page caught shows a plain message, never
// the server's text, a statement or a password.
if (!function_exists('QVServers\\ShowUncaught')) {
    function ShowUncaught($error)
    {
        if (!headers_sent())
            http_response_code($error instanceof DatabaseError ? 503 : 500);
        error_log('site error: ' . get_class($error));
        echo Utils::Html($error instanceof DatabaseError ? $error->getMessage() : '服务器内部错误。');
    }
    set_exception_handler('QVServers\\ShowUncaught');
}
