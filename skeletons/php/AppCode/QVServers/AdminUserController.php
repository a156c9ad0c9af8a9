<?php
// Pictures that the admin edit forms upload. The post handler lets only a
// signed-in administrator with the form token reach this. A picture is taken
// only when its bytes are PNG, JPEG or GIF, whatever its name says, and only
// up to MaxBytes; it is saved under the site's upload folder with a random
// name the server chooses, so nothing the browser sends names a file.
namespace QVServers;

require_once __DIR__ . '/BController.php';

class AdminUserController extends BController
{
    const MaxBytes = 2097152;
    const FileField = 'image';
    const UploadFolder = 'upload';
    const NameBytes = 16;

    public function Exec($action)
    {
        return $action === 'uploadimage' ? $this->UploadImage() : NULL;
    }

    // The saved picture's path from the site's root ("upload/<name>") in
    // Msg, as the admin list shows stored pictures.
    public function UploadImage()
    {
        $file = isset($_FILES[self::FileField]) ? $_FILES[self::FileField] : NULL;
        if (!is_array($file) || !is_int($file['error']) || $file['error'] === UPLOAD_ERR_NO_FILE)
            return self::Refused(400, '请选择要上传的图片');
        if ($file['error'] === UPLOAD_ERR_INI_SIZE || $file['error'] === UPLOAD_ERR_FORM_SIZE
            || ($file['error'] === UPLOAD_ERR_OK && $file['size'] > self::MaxBytes))
            return self::Refused(413, '图片不能大于' . (self::MaxBytes >> 20) . 'MB');
        if ($file['error'] !== UPLOAD_ERR_OK || !is_uploaded_file($file['tmp_name']))
            return self::Refused(400, '上传图片失败');
        $extension = self::PictureExtension(self::Head($file['tmp_name']));
        if ($extension === NULL)
            return self::Refused(415, '只能上传PNG、JPEG或GIF图片');
        $name = self::Save($file['tmp_name'], $extension);
        if ($name === NULL)
            return self::Refused(500, '保存图片失败');
        return array('State' => 1, 'Msg' => self::UploadFolder . '/' . $name);
    }

    private static function Refused($status, $message)
    {
        http_response_code($status);
        return array('State' => 0, 'Msg' => $message);
    }

    private static function Head($path)
    {
        $head = @file_get_contents($path, FALSE, NULL, 0, 8);
        return $head === FALSE ? '' : $head;
    }

    // The extension of the picture kind the first bytes show, or NULL.
    public static function PictureExtension($head)
    {
        if (strncmp($head, "\x89PNG\r\n\x1a\n", 8) === 0)
            return 'png';
        if (strncmp($head, "\xFF\xD8\xFF", 3) === 0)
            return 'jpg';
        if (strncmp($head, 'GIF87a', 6) === 0 || strncmp($head, 'GIF89a', 6) === 0)
            return 'gif';
        return NULL;
    }

    // The new file's name, or NULL when it could not be saved.
    private static function Save($uploaded, $extension)
    {
        $folder = dirname(__DIR__, 2) . '/' . self::UploadFolder;
        if (!is_dir($folder) && !@mkdir($folder, 0755, TRUE))
            return NULL;
        $name = bin2hex(random_bytes(self::NameBytes)) . '.' . $extension;
        $target = $folder . '/' . $name;
        if (!move_uploaded_file($uploaded, $target))
            return NULL;
        // Uploaded files start private to PHP; the web server serves them.
        @chmod($target, 0644);
        return $name;
    }
}
