#pragma once

#include "reports/frame/forms/TelaRelatorio.h"

// "Listar cheques a emitir": the company's own cheques, issued, to issue or all, by number and account ranges.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_ChequesParaEmitir : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_ChequesParaEmitir(QWidget* pai = nullptr);

    GrupoOpcoes* C_Tipo = nullptr; // emitidos, a emitir, todos
    QLineEdit* C_Cheque = nullptr;
    QLineEdit* C_ChequeFinal = nullptr;
    QLineEdit* C_Conta = nullptr;
    QLineEdit* C_ContaFinal = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("ListaChequesEmitir"); }
};

} // namespace pellurix::relatorios
