#pragma once

#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

// The clerk at the scripted message box of the process: each step of a road is run with the answers its
// questions take, queued just before it; a box nobody expected and an answer the step did not take are both
// failures of the road, written to its list in Portuguese.
namespace pellurix::mes {

class BalcaoMes {
public:
    BalcaoMes(QStringList& falhas, const QString& estrada)
        : m_falhas(falhas)
        , m_caixa(dynamic_cast<MensagensRoteirizadas*>(&apresentadorMensagens()))
    {
        if (!m_caixa)
            m_falhas << QStringLiteral("A estrada de ") + estrada
                    + QStringLiteral(" precisa da caixa de mensagens roteirizada.");
    }
    bool pronto() const { return m_caixa != nullptr; }

    template <class Passo> auto responde(const QString& etapa, std::initializer_list<int> respostas, Passo passo)
    {
        return responde(etapa, QList<int>(respostas), passo);
    }

    template <class Passo> auto responde(const QString& etapa, const QList<int>& respostas, Passo passo)
    {
        const qsizetype inesperadasAntes = m_caixa->inesperadas().size();
        const qsizetype registrosAntes = m_caixa->registros().size();
        const int pendentesAntes = m_caixa->respostasPendentes();
        for (const int r : respostas)
            m_caixa->responder(r);
        auto resultado = passo();
        m_mostradas.clear();
        for (qsizetype i = registrosAntes; i < m_caixa->registros().size(); ++i)
            m_mostradas << m_caixa->registros().at(i).titulo + QStringLiteral(": ") + m_caixa->registros().at(i).texto;
        const QStringList& inesperadas = m_caixa->inesperadas();
        for (qsizetype i = inesperadasAntes; i < inesperadas.size(); ++i)
            m_falhas << etapa + QStringLiteral(": mensagem não esperada: ") + inesperadas.at(i);
        const int sobras = m_caixa->respostasPendentes() - pendentesAntes;
        if (sobras > 0)
            m_falhas << etapa + QStringLiteral(": %1 pergunta(s) esperada(s) não foram feitas.").arg(sobras);
        return resultado;
    }

    // The boxes the last step showed, title and text, for a failure to name what the program said.
    QString mostradas() const { return m_mostradas.join(QStringLiteral(" / ")); }

private:
    QStringList m_mostradas;
    QStringList& m_falhas;
    MensagensRoteirizadas* m_caixa;
};

} // namespace pellurix::mes
