#pragma once

#include "reports/frame/forms/TelaRelatorio.h"

class QLineEdit;
class QPushButton;

// What the product, purchase and sales-by-NF report screens share on top of the frame: the period and the
// registries' code ranges, a start and an end picker on one row.
namespace pellurix::relatorios {

// Object names of a range's controls, as the screen's own.
struct NomesFaixa {
    const char* inicial;
    const char* nomeInicial;
    const char* botaoInicial;
    const char* final;
    const char* nomeFinal;
    const char* botaoFinal;
};

struct FaixaSeletores {
    QLineEdit* inicial = nullptr;
    QLineEdit* nomeInicial = nullptr;
    QLineEdit* final = nullptr;
    QLineEdit* nomeFinal = nullptr;
};

class TelaRelatorioProdutos : public TelaRelatorio {
    Q_OBJECT
public:
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;

protected:
    TelaRelatorioProdutos(const QString& nome, const QString& legenda, QWidget* pai);

    // " Intervalo ": today minus 30 days and today, each date checked on leaving it.
    void adicionaPeriodo(int linha);
    FaixaSeletores adicionaFaixa(int linha, const QString& rotuloInicial, const QString& rotuloFinal,
        const NomesFaixa& nomes, const DefinicaoSeletor& definicao);
    // Both codes the logged branch, with its name.
    static void filialLogada(const FaixaSeletores& faixa, const DefinicaoSeletor& definicao);
};

// The registries the screens pick codes from.
DefinicaoSeletor Seletor_Filial();
DefinicaoSeletor Seletor_Fornecedor();
DefinicaoSeletor Seletor_Grupo_Produtos();
DefinicaoSeletor Seletor_SubGrupo_Produtos();
DefinicaoSeletor Seletor_Produto();
DefinicaoSeletor Seletor_Vendedor();
DefinicaoSeletor Seletor_Cliente();
DefinicaoSeletor Seletor_Natureza_Operacao();

} // namespace pellurix::relatorios
