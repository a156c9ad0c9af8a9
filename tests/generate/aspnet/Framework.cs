// A stand-in of the site framework that generated ASP.NET code is written
// against: only the names the generated classes use. The data layer runs no
// database; it records each statement and its parameters in DataBase.Log.
using System;
using System.Collections.Generic;
using System.Data;
using System.Data.Common;
using System.Data.SqlClient;
using System.Text;

namespace QVServers {
    public partial class BInfo {
        protected Dictionary<string, object> PProperty;

        protected virtual void SetProperty() {
            PProperty = new Dictionary<string, object>();
        }
    }
}

namespace QVServers.DAL {
    public class Marker {}
}

namespace QVServers.Entity {
    public class Marker {}
}

namespace System.Framework.Http {
    public class Marker {}
}

namespace System.Framework {
    public static class ListExtensions {
        public static List<T> DataTableChangeList<T>(this DataTable dt, Func<DataRow, T> convert) {
            var list = new List<T>();
            foreach (DataRow row in dt.Rows)
                list.Add(convert(row));
            return list;
        }

        public static T FirstDefault<T>(this List<T> list) where T : class {
            return list.Count > 0 ? list[0] : null;
        }
    }
}

namespace System.Framework.Converter {
    public static class ValueExtensions {
        public static int ToInt(this object value) {
            int result;
            return value != null && int.TryParse(value.ToString(), out result) ? result : 0;
        }

        public static double ToDouble(this object value) {
            double result;
            return value != null && double.TryParse(value.ToString(), out result) ? result : 0.0;
        }

        public static DateTime ToDateTime(this object value) {
            DateTime result;
            return value != null && DateTime.TryParse(value.ToString(), out result) ? result : DateTime.MinValue;
        }
    }
}

namespace DataConnection {
    public class DataBase {
        public static readonly List<string> Log = new List<string>();

        public DbParameter MakeInParam(string name, DbType type, object value) {
            return MakeInParam(name, type, 0, value);
        }

        public DbParameter MakeInParam(string name, DbType type, int size, object value) {
            var par = new SqlParameter();
            par.ParameterName = name;
            par.DbType = type;
            par.Size = size;
            par.Value = value;
            return par;
        }

        public int ExecuteNonQuery(CommandType type, string sql, params DbParameter[] pars) {
            Record(sql, pars);
            return 1;
        }

        public object ExecuteScalar(CommandType type, string sql, params DbParameter[] pars) {
            Record(sql, pars);
            return 0;
        }

        public DataTable ExecuteDataTable(CommandType type, string sql, params DbParameter[] pars) {
            Record(sql, pars);
            return new DataTable();
        }

        public DataTable PageList(string table, int pageID, int pageSize, string where, List<DbParameter> pars,
                                  ref int pageCount) {
            return PageList(table, string.Empty, pageID, pageSize, where, pars, ref pageCount);
        }

        public DataTable PageList(string table, string order, int pageID, int pageSize, string where,
                                  List<DbParameter> pars, ref int dataCount) {
            Record("PAGE " + table + " ORDER " + order + " WHERE " + where, pars == null ? null : pars.ToArray());
            dataCount = 0;
            return new DataTable();
        }

        static void Record(string sql, DbParameter[] pars) {
            var line = new StringBuilder(sql);
            if (pars != null)
                foreach (DbParameter par in pars)
                    line.Append(" | ").Append(par.ParameterName).Append(':').Append(par.DbType).Append('=')
                        .Append(par.Value);
            Log.Add(line.ToString());
        }
    }
}
