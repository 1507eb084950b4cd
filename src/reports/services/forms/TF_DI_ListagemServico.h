#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/services/ListagensServicos.h"

// "Listagem: Serviços" and "Listagem: Andamentos de O.S.": one screen told by the listing's definition.
namespace pellurix::relatorios {

class TF_DI_ListagemServico : public TelaRelatorio {
    Q_OBJECT
public:
    TF_DI_ListagemServico(const DefinicaoListagemServico& definicao, QWidget* pai = nullptr);

    QLineEdit* codigoInicial = nullptr; // C_ServOS / C_AndaOS
    QLineEdit* nomeInicial = nullptr;
    QLineEdit* codigoFinal = nullptr;
    QLineEdit* nomeFinal = nullptr;

protected:
    std::optional<DadosLayout> atualiza(SaidaRelatorio saida) override;
    QString nomeExportacao() const override { return m_definicao.nomeExportacao; }

private:
    void adicionaFaixa(int linha, const QString& rotulo, QLineEdit* codigo, QLineEdit* nome, const char* botao);
    // Blank codes and a missing layout, before the preview and the export.
    bool confereAntesDaSaida();
    const DefinicaoListagemServico& m_definicao;
};

class TF_DI_Servico : public TF_DI_ListagemServico {
    Q_OBJECT
public:
    explicit TF_DI_Servico(QWidget* pai = nullptr)
        : TF_DI_ListagemServico(Listagem_Servicos(), pai)
    {
    }
};

class TF_DI_AndamentoOS : public TF_DI_ListagemServico {
    Q_OBJECT
public:
    explicit TF_DI_AndamentoOS(QWidget* pai = nullptr)
        : TF_DI_ListagemServico(Listagem_Andamentos_OS(), pai)
    {
    }
};

} // namespace pellurix::relatorios
