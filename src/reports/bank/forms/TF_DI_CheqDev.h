#pragma once

#include "reports/bank/ConsultasBancarias.h"
#include "reports/frame/forms/TelaRelatorio.h"

class QCheckBox;

// "Cheques devolvidos": the returned cheques of a period by situation and by a range of clients, by CPF/CNPJ
// or by code.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_CheqDev : public TelaRelatorio {
    Q_OBJECT
public:
    explicit TF_DI_CheqDev(QWidget* pai = nullptr);

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    GrupoOpcoes* C_Tipo = nullptr; // abertos, quitados, geral
    GrupoOpcoes* C_Listar = nullptr; // CPF/CNPJ, código, geral
    QLineEdit* C_Cliente = nullptr;
    QLineEdit* C_ClienteFinal = nullptr;
    QLineEdit* C_NomeCliente = nullptr;
    QLineEdit* C_NomeClienteFinal = nullptr;
    QCheckBox* C_Ord_Nome = nullptr;

    // The client look-up's choice written into one end of the range, as the listing option asks.
    void Escolhe_Cliente(QLineEdit* codigo, QLineEdit* nome, int codigoCliente);

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioChequesDevolvidos"); }
};

} // namespace pellurix::relatorios
