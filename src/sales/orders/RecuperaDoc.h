#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// Journal of one unfinished document (RECUPERA_DOC and its values in RECUPERA_DOC_DADOS), written while
// the document is typed so that a crash loses nothing; deleted once the document is saved. A journal
// write never stops a sale: failures become sMensagemErro for the caller, or are ignored.
namespace pellurix {

struct TDescTransacao;

class TRecuperaDoc {
public:
    enum Documento { PEDIDO = 0, ORCAMENTO = 1, NFE = 2, COMPRA = 3 };
    enum Operacao { INSERCAO = 0, ALTERACAO = 1 };
    enum TipoDado { ITEM = 0, CLIENTE = 1 };

    static QString Nome_Documento(int tipo);
    static QString Nome_Operacao(int operacao);
    static QString Nome_Tipo_Dado(int tipo);

    int iCodigo = 0;
    int TipoDocumento = PEDIDO;
    int TipoOperacao = INSERCAO;
    int iChaveDocumento = 0;
    int iFilial = 0;
    bool bGravarItens = false;
    bool bGravarCliente = false;
    QString sMensagemErro;

    bool Inicia_Documento(int tipo, int operacao, int vendedor, int filial, int chave);
    // One value; in the caller's transaction, or in one of its own when none is given.
    bool Grava_Dado(int tipoDado, int ordem, TDescTransacao* transacao, const QString& valor, const QString& nome);
    // Several values of one item or of the client: one look-up of the stored names, then one write each.
    bool Grava_Dados(int tipoDado, int ordem, TDescTransacao* transacao, const QList<QPair<QString, QString>>& valores);
    // The whole set of values of one item line, written by one statement (its earlier values, when this
    // journal wrote the line before, are replaced). In the caller's transaction.
    bool Grava_Item(int ordem, TDescTransacao& transacao, const QList<QPair<QString, QString>>& valores);
    void Exclui_Item(int ordem);
    void Atualiza_Filial(int filial);
    void Atualiza_Vendedor(int vendedor);
    void Atualiza_Tipo_Documento(int tipo);
    void Finaliza_Documento();
    bool Existe_Outro_Documento() const;
    bool Recuperacao_Habilitada() const { return bGravarItens || bGravarCliente; }

private:
    QSet<int> m_itensGravados; // item lines this journal holds values of
    void atualizaMestre(const QString& coluna, const QVariant& valor);
    void falha(const QString& erro);
};

} // namespace pellurix
