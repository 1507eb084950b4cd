#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/listings/RelatorioAuditoria.h"

class QCheckBox;
class QListWidget;

// "Auditoria dos acessos no sistema": the audit trail by kind of access, users, branches, period and text.
namespace pellurix::relatorios {

class TF_Auditor : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_Auditor(QWidget* pai = nullptr);

    FiltroAuditoria filtro() const;

    QListWidget* C_Tipo = nullptr; // Exclusão, Alteração, Inclusão, Consulta / Relatórios, Todos os acessos
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLineEdit* C_Usuario = nullptr;
    QLineEdit* C_UsuarioFinal = nullptr;
    QLineEdit* C_NomeUsuario = nullptr;
    QLineEdit* C_NomeUsuarioFinal = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_FilialFin = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_NomeFilialFin = nullptr;
    QLineEdit* C_String_LIKE = nullptr;
    QCheckBox* cbUsuario = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("Auditor"); }
    bool perguntaAbrirArquivo() const override { return false; }
    email::PedidoEmailRelatorio pedidoEmail(const QString& arquivo) const override;
};

} // namespace pellurix::relatorios
