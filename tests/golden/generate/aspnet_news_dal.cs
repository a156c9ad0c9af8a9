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
	public class News : DataBase {
		public NewsInfo GetInfo(int id) {
			var dt = this.ExecuteDataTable(CommandType.Text, "SELECT * FROM [news] WHERE ID = " + id);
			return dt.ToNewss().FirstDefault();
		}

        public List<NewsInfo> GetList(int pageID, int pageSize, ref int pageCount) {
            var dt = PageList("news", pageID, pageSize, string.Empty, null,ref pageCount);
            return dt.ToNewss();
        }

        public bool Recommend(string ids, int value) {
            if (ids == null || !System.Text.RegularExpressions.Regex.IsMatch(ids, "^[0-9]+(,[0-9]+)*\\z")) return false;
            string sql = "UPDATE [news] set Recommend = " + value + " where id in (" + ids + ")";
            return this.ExecuteNonQuery(CommandType.Text, sql) > 0;
        }

        public bool Hot(string ids, int value) {
            if (ids == null || !System.Text.RegularExpressions.Regex.IsMatch(ids, "^[0-9]+(,[0-9]+)*\\z")) return false;
            string sql = "UPDATE [news] set Hot = " + value + " where id in (" + ids + ")";
            return this.ExecuteNonQuery(CommandType.Text, sql) > 0;
        }

        public bool Status(string ids, int value) {
            if (ids == null || !System.Text.RegularExpressions.Regex.IsMatch(ids, "^[0-9]+(,[0-9]+)*\\z")) return false;
            string sql = "UPDATE [news] set Status = " + (value == 1 ? 0 : 1) + " where id in (" + ids + ")";
            return this.ExecuteNonQuery(CommandType.Text, sql) > 0;
        }

		public bool DeleteDataInfo(string ids) {
			if (ids == null || !System.Text.RegularExpressions.Regex.IsMatch(ids, "^[0-9]+(,[0-9]+)*\\z")) return false;
			string sql = "DELETE FROM news WHERE ID IN (" + ids + ")";
			return this.ExecuteNonQuery(CommandType.Text, sql) > 0;
		}

		public bool EditDataInfo(NewsInfo info) {
			var sql = "UPDATE [news] SET [title] = @title,[number] = @number,[hot] = @hot,[recommend] = @recommend,[status] = @status,[body] = @body,[image] = @image,[added] = @added WHERE ID = @ID";
            DbParameter[] par = {
                        MakeInParam("@id",DbType.Int32,info.id),
                        MakeInParam("@title",DbType.String, 50,info.title),
                        MakeInParam("@number",DbType.Int32,info.number),
                        MakeInParam("@hot",DbType.Int16,info.hot),
                        MakeInParam("@recommend",DbType.Int16,info.recommend),
                        MakeInParam("@status",DbType.Int16,info.status),
                        MakeInParam("@body",DbType.String,info.body),
                        MakeInParam("@image",DbType.String, 60,info.image),
                        MakeInParam("@added",DbType.DateTime,info.added)
            };
			return this.ExecuteNonQuery(CommandType.Text, sql,par) > 0;
		}

		public bool AddDataInfo(NewsInfo info) {
			var sql = "Insert [news] ([title],[number],[hot],[recommend],[status],[body],[image],[added])VALUES(@title,@number,@hot,@recommend,@status,@body,@image,@added)";
            DbParameter[] par = {
                        MakeInParam("@title",DbType.String, 50,info.title),
                        MakeInParam("@number",DbType.Int32,info.number),
                        MakeInParam("@hot",DbType.Int16,info.hot),
                        MakeInParam("@recommend",DbType.Int16,info.recommend),
                        MakeInParam("@status",DbType.Int16,info.status),
                        MakeInParam("@body",DbType.String,info.body),
                        MakeInParam("@image",DbType.String, 60,info.image),
                        MakeInParam("@added",DbType.DateTime,info.added)
            };
			return this.ExecuteNonQuery(CommandType.Text, sql,par) > 0;
		}

		public List<NewsInfo> Get_A1B2C3_List(int pageID, int pageSize,ref int dataCount,int m_number) {
            DbParameter[] par = {
                        MakeInParam("@number",DbType.Int32,m_number),
                        MakeInParam("@title",DbType.String, 50,"ABC"),
            };
			string where = "[number] > @number AND [title] = @title";
			var dt = this.PageList("[news]", "", pageID, pageSize, where, par.ToList(), ref dataCount);
			return dt.ToNewss();
		}

		public List<NewsInfo> Get_SHARED_List() {
			string sql = "SELECT [title], [number] FROM [news]";
			var dt = this.ExecuteDataTable(CommandType.Text, sql);
			return dt.ToNewss();
		}

		public NewsInfo Get_PAGEID_Info() {
			string sql = "SELECT [title], [number] FROM [news]";
			var dt = this.ExecuteDataTable(CommandType.Text, sql);
			return dt.ToNewss().FirstDefault();
		}

		public NewsInfo Get_WHEREQ_Info(int m_id) {
            DbParameter[] par = {
                        MakeInParam("@id",DbType.Int32,m_id),
            };
			string sql = "SELECT [title], [number] FROM [news] WHERE [id] = @id";
			var dt = this.ExecuteDataTable(CommandType.Text, sql , par);
			return dt.ToNewss().FirstDefault();
		}

	}
}
