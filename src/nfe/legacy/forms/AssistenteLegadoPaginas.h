#pragma once

#include "nfe/legacy/AssistenteLegadoNF.h"

#include <QStackedWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace pellurix {

// The previous screen's wizard pages (reason, taxpayer, summary) over the wizard's navigation core; the
// form shows them in place of its tabs while the wizard is open.
class AssistenteLegadoPaginas : public QStackedWidget {
public:
    // `atualizar` shows the whole form again; `fechar` is "Fechar - F9", `minimizar` "&Minimizar".
    AssistenteLegadoPaginas(QWidget* pai, nfe::NotaEntrada& nota, nfe::AssistenteLegado& assistente,
        std::function<void()> atualizar, std::function<void()> fechar, std::function<void()> minimizar);
    void mostrar();

private:
    QWidget* pagina(const QString& titulo, const QString& pergunta, const QList<QPushButton*>& respostas,
        bool navegacao, const std::function<void()>& proximo, const QString& textoProximo);
    QPushButton* botao(const char* nome, const QString& texto, std::function<void()> fazer, bool alternar = false);

    nfe::NotaEntrada& m_nota;
    nfe::AssistenteLegado& m_assistente;
    std::function<void()> m_atualizar;
    std::function<void()> m_fechar;
    std::function<void()> m_minimizar;
    QPushButton* m_consumo = nullptr;
    QPushButton* m_revenda = nullptr;
    QPushButton* m_nao = nullptr;
    QPushButton* m_sim = nullptr;
    QLabel* m_motivo = nullptr;
    QLabel* m_contribuinte = nullptr;
};

} // namespace pellurix
