#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/RecuperaDoc.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <memory>

// The order screen's side of the recovery journal: when its values are written, and how a document is
// rebuilt from them. The client step hands its 29 values as (name, value) pairs; the items come from
// DocumentoPedido::TabItens. Errors never stop the sale: the one message shown is the failure to open a
// journal ("Recuperação de Documento"), asked outside any unit of work.
namespace pellurix {

using ValoresRecuperacao = QList<QPair<QString, QString>>;

// The 19 journal values of an item line, in the journal's names. Amounts are written exactly.
ValoresRecuperacao Valores_Recuperacao_Item(const ItemPedido& item);
// Sets the item column the journal name stands for; false for a name outside the list.
bool Aplica_Valor_Recuperacao_Item(ItemPedido& item, const QString& campo, const QString& dado);

// The products total as the journal keeps it ("###,##0.00").
QString Texto_Total_Recuperacao(const Decimal& total);

class RecuperacaoPedido {
public:
    explicit RecuperacaoPedido(DocumentoPedido& documento);

    // bRecuperacaoHabilitada: read when the screen is shown.
    bool lerConfiguracao();
    bool habilitada() const { return m_habilitada; }
    // Salesperson of the document (C_CodigoVen), for the journal's master row.
    void definirVendedor(int vendedor);
    void definirFilial(int filial);
    void definirTipoDocumento();
    // Writes are suppressed while a saved document is being loaded.
    void definirCarregando(bool carregando) { m_carregando = carregando; }

    // The item's values and the document total (VALOR_TOT_DOC) in one unit of work.
    void Registra_Recuperacao_Item(const ItemPedido& item, const Decimal& totalDocumento);
    void Registra_Recuperacao_Cliente(const QString& nome, const QString& valor);
    void Registra_Recuperacao_Dados_Cliente(const ValoresRecuperacao& cliente);
    void Registra_Recuperacao_Documento(const ValoresRecuperacao& cliente);
    void Exclui_Item(int ordem);
    // After the save: the journal and those of the same saved document go.
    void Finaliza_Documento();
    // Unfinished documents other than the one on screen (the recover panel).
    bool Existem_Pendentes() const;

    struct Recuperado {
        bool encontrado = false;
        bool alteracao = false; // a saved document: the caller reopens it before these items apply
        int chaveDocumento = 0;
        int vendedor = 0;
        int filial = 0;
        QMap<QString, QString> cliente; // CLI_... names -> values, for the client step
    };
    // Rebuilds the items and the identity of the journal's document into the (blank) document on
    // screen; the client values are handed back. The caller then calls Registra_Recuperacao_Documento.
    Recuperado Recupera_Documento(const QString& codigo);

    TRecuperaDoc* journal() const { return m_journal.get(); }

private:
    bool abreDocumento();

    DocumentoPedido& m_doc;
    std::unique_ptr<TRecuperaDoc> m_journal;
    bool m_habilitada = false;
    bool m_carregando = false;
    int m_vendedor = 0;
};

} // namespace pellurix
