// The site framework's data side: the SQL Server data-access base that
// generated DAL classes derive from, the record base of generated entities,
// and the conversions the generated row readers use. Every value reaches
// SQL Server as a parameter.
using System;
using System.Collections.Generic;
using System.Configuration;
using System.Data;
using System.Data.Common;
using System.Data.SqlClient;
using System.Text.RegularExpressions;

namespace QVServers {
    // A generated entity: its fields by name for the page markup, each value
    // HTML-escaped when a page reads it.
    public class BInfo {
        protected Dictionary<string, object> PProperty;

        protected virtual void SetProperty() {
            PProperty = new Dictionary<string, object>();
        }

        public Dictionary<string, object> GetProperty() {
            SetProperty();
            return PProperty;
        }

        public object GetValue(string name) {
            object value;
            return GetProperty().TryGetValue(name, out value) ? value : null;
        }

        public string GetPageValue(string name) {
            return Html.Encode(GetValue(name));
        }
    }

    // Text for HTML: every value a page shows goes through here; entities
    // already in a value (texts the admin stored encoded) are kept.
    public static class Html {
        static readonly Regex Entity = new Regex("\\G&(#[0-9]{1,7}|#x[0-9a-fA-F]{1,6}|[a-zA-Z][a-zA-Z0-9]{1,31});");

        public static string Encode(object value) {
            if (value == null)
                return string.Empty;
            string text = value is DateTime ? ((DateTime)value).ToString("yyyy-MM-dd HH:mm:ss") : value.ToString();
            var result = new System.Text.StringBuilder(text.Length + 16);
            for (int i = 0; i < text.Length; i++) {
                char c = text[i];
                switch (c) {
                case '<': result.Append("&lt;"); break;
                case '>': result.Append("&gt;"); break;
                case '"': result.Append("&quot;"); break;
                case '\'': result.Append("&#39;"); break;
                case '&':
                    if (Entity.IsMatch(text, i))
                        result.Append('&');
                    else
                        result.Append("&amp;");
                    break;
                default: result.Append(c); break;
                }
            }
            return result.ToString();
        }
    }

    // A database that could not be reached or refused a statement; its text
    // never holds the connection string or the statement.
    public class DatabaseError : Exception {
        public const string ConnectFailed = "无法连接数据库，请检查数据库设置。";
        public const string QueryFailed = "数据库操作失败。";

        public DatabaseError(string message) : base(message) {}
    }
}

namespace QVServers.DAL {
    // Names from generated code checked before they enter a statement.
    public static class SqlNames {
        static readonly Regex Plain = new Regex("^[A-Za-z][A-Za-z0-9_]{0,63}$");

        public static string Quote(string name) {
            return name != null && Plain.IsMatch(name) ? "[" + name + "]" : null;
        }
    }
}

namespace System.Framework {
    public static class ListExtensions {
        public static List<T> DataTableChangeList<T>(this DataTable dt, Func<DataRow, T> convert) {
            var list = new List<T>();
            if (dt == null)
                return list;
            foreach (DataRow row in dt.Rows)
                list.Add(convert(row));
            return list;
        }

        public static T FirstDefault<T>(this List<T> list) where T : class {
            return list != null && list.Count > 0 ? list[0] : null;
        }
    }
}

namespace System.Framework.Converter {
    public static class ValueExtensions {
        public static int ToInt(this object value) {
            int result;
            return value != null && value != DBNull.Value && int.TryParse(value.ToString(), out result) ? result : 0;
        }

        public static double ToDouble(this object value) {
            double result;
            return value != null && value != DBNull.Value && double.TryParse(value.ToString(), out result) ? result : 0.0;
        }

        public static DateTime ToDateTime(this object value) {
            if (value is DateTime)
                return (DateTime)value;
            DateTime result;
            return value != null && DateTime.TryParse(value.ToString(), out result) ? result : DateTime.MinValue;
        }
    }
}

namespace DataConnection {
    // The data-access base on SQL Server: the connection string is the
    // site's "SqlConnection" from Web.config.
    public class DataBase {
        public const string ConnectionName = "SqlConnection";

        static string ConnectionString() {
            ConnectionStringSettings settings = ConfigurationManager.ConnectionStrings[ConnectionName];
            if (settings == null || string.IsNullOrEmpty(settings.ConnectionString))
                throw new QVServers.DatabaseError(QVServers.DatabaseError.ConnectFailed);
            return settings.ConnectionString;
        }

        public DbParameter MakeInParam(string name, DbType type, object value) {
            return MakeInParam(name, type, 0, value);
        }

        public DbParameter MakeInParam(string name, DbType type, int size, object value) {
            var par = new SqlParameter();
            par.ParameterName = name;
            par.DbType = type;
            if (size > 0)
                par.Size = size;
            par.Value = value ?? DBNull.Value;
            return par;
        }

        static SqlConnection Open() {
            var connection = new SqlConnection(ConnectionString());
            try {
                connection.Open();
            } catch (Exception) {
                connection.Dispose();
                throw new QVServers.DatabaseError(QVServers.DatabaseError.ConnectFailed);
            }
            return connection;
        }

        static SqlCommand Command(SqlConnection connection, CommandType type, string sql, DbParameter[] pars) {
            var command = new SqlCommand(sql, connection);
            command.CommandType = type;
            if (pars != null)
                foreach (DbParameter par in pars)
                    if (par != null)
                        command.Parameters.Add(par);
            return command;
        }

        public int ExecuteNonQuery(CommandType type, string sql, params DbParameter[] pars) {
            using (SqlConnection connection = Open())
            using (SqlCommand command = Command(connection, type, sql, pars)) {
                try {
                    return command.ExecuteNonQuery();
                } catch (SqlException) {
                    throw new QVServers.DatabaseError(QVServers.DatabaseError.QueryFailed);
                }
            }
        }

        public object ExecuteScalar(CommandType type, string sql, params DbParameter[] pars) {
            using (SqlConnection connection = Open())
            using (SqlCommand command = Command(connection, type, sql, pars)) {
                try {
                    return command.ExecuteScalar();
                } catch (SqlException) {
                    throw new QVServers.DatabaseError(QVServers.DatabaseError.QueryFailed);
                }
            }
        }

        public DataTable ExecuteDataTable(CommandType type, string sql, params DbParameter[] pars) {
            using (SqlConnection connection = Open())
            using (SqlCommand command = Command(connection, type, sql, pars))
            using (var adapter = new SqlDataAdapter(command)) {
                var table = new DataTable();
                try {
                    adapter.Fill(table);
                } catch (SqlException) {
                    throw new QVServers.DatabaseError(QVServers.DatabaseError.QueryFailed);
                }
                return table;
            }
        }

        public DataTable PageList(string table, int pageID, int pageSize, string where, List<DbParameter> pars,
                                  ref int pageCount) {
            return PageList(table, string.Empty, pageID, pageSize, where, pars, ref pageCount);
        }

        // One page of rows (pages count from 1); the total row count goes to
        // dataCount. The table, order and where texts come from generated
        // code; values only as parameters.
        public DataTable PageList(string table, string order, int pageID, int pageSize, string where,
                                  List<DbParameter> pars, ref int dataCount) {
            string name = table.StartsWith("[") ? table : QVServers.DAL.SqlNames.Quote(table);
            if (name == null)
                throw new QVServers.DatabaseError(QVServers.DatabaseError.QueryFailed);
            string condition = string.IsNullOrEmpty(where) ? string.Empty : " WHERE " + where;
            string sort = string.IsNullOrEmpty(order) ? "id DESC" : order;
            int size = Math.Max(1, Math.Min(1000, pageSize));
            int offset = (Math.Max(1, pageID) - 1) * size;
            dataCount = Convert.ToInt32(ExecuteScalar(CommandType.Text, "SELECT COUNT(*) FROM " + name + condition,
                                                      Copy(pars)));
            string sql = "SELECT * FROM " + name + condition + " ORDER BY " + sort + " OFFSET " + offset +
                         " ROWS FETCH NEXT " + size + " ROWS ONLY";
            return ExecuteDataTable(CommandType.Text, sql, Copy(pars));
        }

        // A parameter belongs to one command at a time.
        static DbParameter[] Copy(List<DbParameter> pars) {
            if (pars == null)
                return null;
            var copies = new DbParameter[pars.Count];
            for (int i = 0; i < pars.Count; i++) {
                var source = (SqlParameter)pars[i];
                copies[i] = new SqlParameter(source.ParameterName, source.SqlDbType) { Value = source.Value,
                                                                                       Size = source.Size };
            }
            return copies;
        }
    }
}
