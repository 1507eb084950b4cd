#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/listings/ListagensCadastro.h"

#include <QList>

// A registry listing between code ranges (groups, sub-groups, employees, payment plans, banks, carriers, chart
// of accounts, suppliers, natures of operation): one screen class, told by its listing's definition.
namespace pellurix::relatorios {

class TF_DI_ListagemCadastro : public TelaRelatorio {
    Q_OBJECT
public:
    // `tela`: the listing's screen name ("TF_DI_Fornece").
    explicit TF_DI_ListagemCadastro(const QString& tela, QWidget* pai = nullptr);

    struct Faixa {
        QLineEdit* inicial = nullptr;
        QLineEdit* nomeInicial = nullptr;
        QLineEdit* final = nullptr;
        QLineEdit* nomeFinal = nullptr;
    };
    // The ranges in the listing's order.
    const QList<Faixa>& faixas() const { return m_faixas; }

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return m_definicao.exportacao; }

private:
    DefinicaoListagem m_definicao;
    QList<Faixa> m_faixas;
};

} // namespace pellurix::relatorios
