// Pictures that the admin edit forms upload (admin/tools/UpLoadImage.ashx):
// only from a signed-in administrator, by POST with the form token. A
// picture is taken only when its bytes are PNG, JPEG or GIF, whatever its
// name says, and only up to MaxBytes; it is saved under the site's upload
// folder with a random name the server chooses, so nothing the browser
// sends names a file.
using System;
using System.Collections.Generic;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Web;

namespace QVServers {
    public class UpLoadImage : IHttpHandler {
        public const int MaxBytes = 2 * 1024 * 1024;
        public const string FileField = "image";
        const string UploadFolder = "upload";
        const int NameBytes = 16;

        static readonly byte[] Png = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
        static readonly byte[] Jpeg = { 0xFF, 0xD8, 0xFF };
        static readonly byte[] Gif87 = Encoding.ASCII.GetBytes("GIF87a");
        static readonly byte[] Gif89 = Encoding.ASCII.GetBytes("GIF89a");

        public bool IsReusable { get { return true; } }

        public void ProcessRequest(HttpContext context) {
            context.Response.ContentType = "application/json";
            context.Response.Write(Json.Write(Answer(context)));
        }

        static Dictionary<string, object> Answer(HttpContext context) {
            if (Security.Administrator(context) == null)
                return Refused(context, 401, "请先登录");
            if (context.Request.HttpMethod != "POST")
                return Refused(context, 405, "只接受POST请求");
            if (!Security.CheckToken(context))
                return Refused(context, 403, "页面已过期，请刷新后重试");
            HttpPostedFile file = context.Request.Files[FileField];
            if (file == null || file.ContentLength == 0)
                return Refused(context, 400, "请选择要上传的图片");
            if (file.ContentLength > MaxBytes)
                return Refused(context, 413, "图片不能大于" + (MaxBytes >> 20) + "MB");
            byte[] bytes = Read(file);
            string extension = PictureExtension(bytes);
            if (extension == null)
                return Refused(context, 415, "只能上传PNG、JPEG或GIF图片");
            string name;
            try {
                name = Save(bytes, extension);
            } catch (IOException) {
                return Refused(context, 500, "保存图片失败");
            } catch (UnauthorizedAccessException) {
                return Refused(context, 500, "保存图片失败");
            }
            // From the site's root, as the admin list shows stored pictures.
            string path = UploadFolder + "/" + name;
            return new Dictionary<string, object> { { "State", 1 }, { "Msg", path }, { "Path", path } };
        }

        static Dictionary<string, object> Refused(HttpContext context, int status, string message) {
            context.Response.StatusCode = status;
            return new Dictionary<string, object> { { "State", 0 }, { "Msg", message } };
        }

        static byte[] Read(HttpPostedFile file) {
            using (var copy = new MemoryStream(file.ContentLength)) {
                file.InputStream.CopyTo(copy);
                return copy.ToArray();
            }
        }

        // The extension of the picture kind the first bytes show, or null.
        public static string PictureExtension(byte[] bytes) {
            if (StartsWith(bytes, Png))
                return "png";
            if (StartsWith(bytes, Jpeg))
                return "jpg";
            if (StartsWith(bytes, Gif87) || StartsWith(bytes, Gif89))
                return "gif";
            return null;
        }

        static bool StartsWith(byte[] bytes, byte[] head) {
            if (bytes.Length < head.Length)
                return false;
            for (int i = 0; i < head.Length; i++)
                if (bytes[i] != head[i])
                    return false;
            return true;
        }

        // The new file's name below the upload folder.
        static string Save(byte[] bytes, string extension) {
            string folder = Path.Combine(HttpRuntime.AppDomainAppPath, UploadFolder);
            Directory.CreateDirectory(folder);
            var random = new byte[NameBytes];
            using (var generator = RandomNumberGenerator.Create())
                generator.GetBytes(random);
            string name = BitConverter.ToString(random).Replace("-", string.Empty).ToLowerInvariant() + "." + extension;
            using (var stream = new FileStream(Path.Combine(folder, name), FileMode.CreateNew, FileAccess.Write))
                stream.Write(bytes, 0, bytes.Length);
            return name;
        }
    }
}
