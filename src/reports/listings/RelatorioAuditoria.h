#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QMap>
#include <QString>
#include <optional>

// The audit-trail report: the AUDITOR rows of the kinds, users and branches chosen, in an optional period and
// holding an optional text.
namespace pellurix::relatorios {

struct FiltroAuditoria {
    bool exclusao = false; // E
    bool alteracao = false; // A
    bool inclusao = false; // I
    bool consulta = false; // C
    bool todos = true;
    QString dataInicial, dataFinal; // blank or not a date: no period
    QString usuarioInicial, usuarioFinal;
    QString filialInicial, filialFinal; // both blank: every branch
    QString texto; // searched literally anywhere in the history
    bool agruparPorUsuario = false;
};

enum class CampoAuditoria { Nenhum, Tipo, UsuarioInicial, UsuarioFinal, FilialInicial, FilialFinal };

// The actions ticked, in the order E, A, I, C ("Todos os acessos": all four).
QStringList Acoes_Auditoria(const FiltroAuditoria& filtro);
// The statement, or nothing after the box naming what is wrong.
std::optional<ConsultaRelatorio> Consulta_Auditoria(const FiltroAuditoria& filtro, CampoAuditoria* foco = nullptr);
// "Filial.: X", "Filial inicial.: X  /  Filial final.: Y" or "Todas filiais.".
QString Texto_Filtro_Filiais(const QString& filialInicial, const QString& filialFinal);
// The layout's labels: "C_Periodo", "C_Titulo" and, without the grouping by user, "ppLabel1".
QMap<QString, QString> Titulos_Auditoria(const FiltroAuditoria& filtro);

} // namespace pellurix::relatorios
