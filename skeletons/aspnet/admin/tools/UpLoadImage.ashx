<%@ WebHandler Language="C#" Class="QVServers.UpLoadImage" %>
