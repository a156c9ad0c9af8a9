using System;
using System.Collections.Generic;
using System.Linq;
using System.Data;
using System.Data.Common;
using System.Framework;
using DataConnection;
using System.Framework.Converter;
using System.Text;
using QVServers.DAL;
using QVServers.Entity;

namespace DAL {
	public class About : DataBase {
		public AboutInfo GetInfo() {
			var dt = this.ExecuteDataTable(CommandType.Text, "SELECT TOP 1 * FROM [about]" );
			return dt.ToAbouts().FirstDefault();
		}

		public bool IsExists() {
			var sql = "SELECT COUNT(*) FROM [about]" ;
			return this.ExecuteScalar(CommandType.Text, sql).ToInt() > 0;
		}

		public bool DeleteDataInfo(string ids) {
			if (ids == null || !System.Text.RegularExpressions.Regex.IsMatch(ids, "^[0-9]+(,[0-9]+)*\\z")) return false;
			string sql = "DELETE FROM about WHERE ID IN (" + ids + ")";
			return this.ExecuteNonQuery(CommandType.Text, sql) > 0;
		}

		public bool EditDataInfo(AboutInfo info) {
			var sql = "UPDATE [about] SET [text] = @text WHERE ID = @ID";
            DbParameter[] par = {
                        MakeInParam("@id",DbType.Int32,info.id),
                        MakeInParam("@text",DbType.String,info.text)
            };
			return this.ExecuteNonQuery(CommandType.Text, sql,par) > 0;
		}

		public bool AddDataInfo(AboutInfo info) {
			var sql = "Insert [about] ([text])VALUES(@text)";
            DbParameter[] par = {
                        MakeInParam("@text",DbType.String,info.text)
            };
			return this.ExecuteNonQuery(CommandType.Text, sql,par) > 0;
		}

	}
}
