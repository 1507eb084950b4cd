/*
 * Declares the filter form of a per-product movement report, which supplies rows, labels and an
 * export name to the report screen it derives from.
 */
#pragma once

#include "reports/products/GiroSintetico.h"
#include "reports/products/forms/TelaRelatorioProdutos.h"

class QCheckBox;

// "Giro sintético de produtos": per product, what was bought, sold, adjusted and transferred in a period.
namespace pellurix::relatorios {

class GrupoOpcoes;

class TF_DI_GiroSinteticoDeProdutos : public TelaRelatorioProdutos {
    Q_OBJECT
public:
    explicit TF_DI_GiroSinteticoDeProdutos(QWidget* pai = nullptr);

    FiltroGiroSintetico filtro() const;

    // The name fields of a range are reachable only through these structs; the code edits also
    // have pointers of their own below, which the constructor sets to the same widgets.
    FaixaSeletores grupos;
    FaixaSeletores subGrupos;
    FaixaSeletores fornecedores;
    FaixaSeletores filiais;
    QLineEdit* C_Grupo = nullptr;
    QLineEdit* C_GrupoFinal = nullptr;
    QLineEdit* C_SubGrupo = nullptr;
    QLineEdit* C_SubGrupoFinal = nullptr;
    QLineEdit* C_For = nullptr;
    QLineEdit* C_ForFinal = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_FilialFin = nullptr;
    QLineEdit* C_Produto = nullptr;
    GrupoOpcoes* C_Somente = nullptr;
    QCheckBox* C_Desativados = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return QStringLiteral("RelatorioGiroSinteticoProdutos"); }
};

} // namespace pellurix::relatorios
