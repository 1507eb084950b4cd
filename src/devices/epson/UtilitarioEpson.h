#pragma once

#include <QList>
#include <QString>
#include <functional>

// The technician's test screen of the Epson printer, without its window: every function of the maker's
// library the screen offers, with its fixed example arguments, and the panel of what the printer answered
// (command, decoded states, execution message, "SUCESSO" or "ERRO"). It talks to the library directly,
// not through the fiscal-printer routines. The fiscal commands (Z reduction, fiscal configuration, fiscal
// memory readings) are sent only with the user's right or the technician's authorisation.
namespace pellurix {

class BibliotecaFabricante;

// One argument of a library function: a text, a number, a buffer of blanks the library fills (with the
// label its query message shows), a flag the library sets (with its two labels), or a number passed by
// address.
struct ArgumentoEpson {
    enum Tipo { Texto, Inteiro, Buffer, Bandeira, Ponteiro };
    Tipo tipo = Texto;
    QString texto;
    int numero = 0;
    QString rotulo;
    QString rotuloDesligado;
};

struct ChamadaEpson {
    QString funcao;
    QList<ArgumentoEpson> argumentos;
};

struct ItemUtilitarioEpson {
    QString submenu;
    QString nome; // the menu caption: the library function's name
    QList<ChamadaEpson> chamadas; // in order; the panel shows the last one's outcome
    // The right that a fiscal command needs (empty: none).
    QString direito;
    bool atualizaPainel = true;
    // The query message from the last call's buffers, when it is not the labels in their order.
    std::function<QString(const QStringList& buffers)> mensagem;
};

// The menu, sub-menu by sub-menu, as the screen shows it.
const QList<ItemUtilitarioEpson>& Itens_Utilitario_Epson();

struct PainelEpson {
    QString comando; // T1
    QString estadoImpressora; // T2
    QString estadoFiscal; // T3
    QString execucao; // T4
    QString retorno; // T5: "SUCESSO" or "ERRO"
};

class UtilitarioEpson {
public:
    explicit UtilitarioEpson(BibliotecaFabricante& biblioteca);

    // Runs the item (after the right's check for a fiscal command) and refreshes the panel. The query
    // message for a good answer; empty otherwise. False when nothing was sent.
    bool executar(const ItemUtilitarioEpson& item, QString* mensagem = nullptr);
    // Reads the printer's state after a command.
    void atualizaRetorno(const QString& comando);
    const PainelEpson& painel() const { return m_painel; }
    int ultimoRetorno() const { return m_ultimoRetorno; }

private:
    BibliotecaFabricante& m_biblioteca;
    PainelEpson m_painel;
    int m_ultimoRetorno = 0;
};

} // namespace pellurix
